// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/binding.h"

#include "toolkit/application.h"
#include "toolkit/control.h"
#include "toolkit/exception.h"
#include "toolkit/forms.h"

#include <QMetaMethod>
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

[[noreturn]] void fail(const TForm *form, const QObject *o, const QByteArray &event, const QString &why)
{
    throw Exception(QStringLiteral("Ошибка чтения %1.%2.%3: %4")
                        .arg(form->objectName(), o->objectName(), QString::fromLatin1(event), why));
}

// A handler is a method of the form's class or of a class between it and
// TForm, the nearest first, as a call by that name would find it; the slots
// of TForm and of Qt's classes are no handlers.
int findHandler(const TForm *form, const QObject *o, const EventKind &kind, const QString &handler)
{
    const QByteArray name = handler.toLatin1();
    for (const QMetaObject *mo = form->metaObject(); mo && mo != &TForm::staticMetaObject; mo = mo->superClass()) {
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
void call(TForm *form, int index, void **argv)
{
    try {
        QMetaObject::metacall(form, QMetaObject::InvokeMetaMethod, index, argv);
    } catch (const std::exception &e) {
        Application->ShowException(e);
    }
}

auto notifyInvoker(TForm *form, int index)
{
    QPointer<TForm> guard(form);
    return [guard, index](TObject *sender) {
        void *argv[] = {nullptr, &sender};
        if (guard)
            call(guard, index, argv);
    };
}

// The second parameter is a reference: it reaches the handler as the
// caller's own variable.
template<typename Arg>
auto referenceInvoker(TForm *form, int index)
{
    QPointer<TForm> guard(form);
    return [guard, index](TObject *sender, Arg &arg) {
        void *argv[] = {nullptr, &sender, &arg};
        if (guard)
            call(guard, index, argv);
    };
}

[[noreturn]] void noSuchEvent(const TForm *form, const QObject *o, const QByteArray &event)
{
    fail(form, o, event, QStringLiteral("у этого объекта нет такого события"));
}

// The form's own events are its members; a control names its own through
// Toolkit::Control, and has notify events only.
void bindOne(TForm *form, QObject *o, const EventKind &kind, const QString &handler)
{
    const int index = findHandler(form, o, kind, handler);
    const QByteArray event = kind.name;
    if (o == form) {
        if (event == "OnClick")
            form->OnClick = notifyInvoker(form, index);
        else if (event == "OnKeyPress")
            form->OnKeyPress = referenceInvoker<QChar>(form, index);
        else if (event == "OnClose")
            form->OnClose = referenceInvoker<TCloseAction>(form, index);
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

void bindEvents(TForm *form)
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
            bindOne(form, o, *kind, o->property(name.constData()).toString());
        }
    }
}

} // namespace Toolkit
