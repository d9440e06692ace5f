// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/binding.h"

#include "toolkit/controlinterfaces.h"
#include "toolkit/exception.h"
#include "toolkit/messagebox.h"

#include <QMetaMethod>
#include <QObject>
#include <QPointer>

namespace Toolkit {

namespace {

struct EventKind {
    const char *name;
    QList<QByteArray> parameters;
};

const EventKind kinds[] = {
    {"OnClick", {"TObject*"}},
    {"OnExecute", {"TObject*"}},
    {"OnKeyPress", {"TObject*", "QChar&"}},
    {"OnClose", {"TObject*", "TCloseAction&"}},
};

[[noreturn]] void fail(const QObject *form, const QObject *o, const QByteArray &event, const QString &why)
{
    throw Exception(QStringLiteral("Ошибка чтения %1.%2.%3: %4")
                        .arg(form->objectName(), o->objectName(), QString::fromLatin1(event), why));
}

// A handler is a method of the form's class or of a class between it and
// the toolkit's form class, the nearest first, as a call by that name would
// find it; the slots of the toolkit's and Qt's classes are no handlers.
int findHandler(const QObject *form, const QMetaObject *toolkitClass, const QObject *o, const EventKind &kind,
                const QString &handler)
{
    const QByteArray name = handler.toLatin1();
    for (const QMetaObject *mo = form->metaObject(); mo && mo != toolkitClass; mo = mo->superClass()) {
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            if (m.name() != name)
                continue;
            if (m.access() != QMetaMethod::Public || m.methodType() != QMetaMethod::Slot)
                fail(form, o, kind.name, QStringLiteral("обработчик «%1» не опубликован").arg(handler));
            if (m.parameterTypes() != kind.parameters)
                fail(form, o, kind.name, QStringLiteral("обработчик «%1» не подходит к событию").arg(handler));
            return i;
        }
    }
    fail(form, o, kind.name, QStringLiteral("обработчик «%1» не найден").arg(handler));
}

// The program's one exception guard: every handler is called through it,
// and what escapes a handler is shown in the error box here, so that no
// exception unwinds through Qt's event delivery.
void call(QObject *form, int index, void **argv)
{
    try {
        QMetaObject::metacall(form, QMetaObject::InvokeMetaMethod, index, argv);
    } catch (const std::exception &e) {
        ShowException(e);
    }
}

auto notifyInvoker(QObject *form, int index)
{
    QPointer<QObject> guard(form);
    return [guard, index](TObject *sender) {
        void *argv[] = {nullptr, &sender};
        if (guard)
            call(guard, index, argv);
    };
}

// The second parameter is a reference: it reaches the handler as the
// caller's own variable.
template<typename Arg>
auto referenceInvoker(QObject *form, int index)
{
    QPointer<QObject> guard(form);
    return [guard, index](TObject *sender, Arg &arg) {
        void *argv[] = {nullptr, &sender, &arg};
        if (guard)
            call(guard, index, argv);
    };
}

[[noreturn]] void noSuchEvent(const QObject *form, const QObject *o, const QByteArray &event)
{
    fail(form, o, event, QStringLiteral("у этого объекта нет такого события"));
}

// The form's own events are its members; a control names its own through
// Toolkit::Control, and has notify events only.
void bindOne(QObject *form, const FormEvents &own, QObject *o, const EventKind &kind, const QString &handler)
{
    const int index = findHandler(form, own.toolkitClass, o, kind, handler);
    const QByteArray event = kind.name;
    if (o == form) {
        if (event == "OnClick")
            *own.onClick = notifyInvoker(form, index);
        else if (event == "OnKeyPress")
            *own.onKeyPress = referenceInvoker<QChar>(form, index);
        else if (event == "OnClose")
            *own.onClose = referenceInvoker<TCloseAction>(form, index);
        else
            noSuchEvent(form, o, event);
        return;
    }
    auto control = dynamic_cast<Control *>(o);
    TNotifyEvent *slot = control ? control->Event(event) : nullptr;
    if (!slot)
        noSuchEvent(form, o, event);
    *slot = notifyInvoker(form, index);
}

} // namespace

void bindEvents(QObject *form, const FormEvents &own)
{
    QList<QObject *> objects{form};
    objects += form->findChildren<QObject *>();
    for (QObject *o : std::as_const(objects)) {
        const QList<QByteArray> names = o->dynamicPropertyNames();
        for (const QByteArray &name : names) {
            if (!name.startsWith("On") || name.size() < 3 || !QChar::isUpper(name.at(2)))
                continue;
            const EventKind *kind = nullptr;
            for (const EventKind &k : kinds) {
                if (name == k.name)
                    kind = &k;
            }
            if (!kind)
                fail(form, o, name, QStringLiteral("неизвестное событие"));
            bindOne(form, own, o, *kind, o->property(name.constData()).toString());
        }
    }
}

} // namespace Toolkit
