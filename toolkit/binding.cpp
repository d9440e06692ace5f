// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/binding.h"

#include "toolkit/actions.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/exception.h"
#include "toolkit/forms.h"
#include "toolkit/rtflabel.h"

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

int findHandler(const TForm *form, const QObject *o, const EventKind &kind, const QString &handler)
{
    const QMetaObject *mo = form->metaObject();
    const QByteArray name = handler.toLatin1();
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
    fail(form, o, kind.name, QStringLiteral("обработчик «%1» не найден").arg(handler));
}

// Calls the handler; an exception that escapes it is shown in the error box
// here, so that it never unwinds through Qt's event delivery.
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

void bindOne(TForm *form, QObject *o, const EventKind &kind, const QString &handler)
{
    const int index = findHandler(form, o, kind, handler);
    const QByteArray event = kind.name;
    if (event == "OnClick") {
        auto handler = notifyInvoker(form, index);
        if (o == form)
            form->OnClick = handler;
        else if (auto b = qobject_cast<TButton *>(o))
            b->OnClick = handler;
        else if (auto r = qobject_cast<TRTFLabel *>(o))
            r->OnClick = handler;
        else
            fail(form, o, event, QStringLiteral("у этого объекта нет такого события"));
    } else if (event == "OnExecute") {
        if (auto a = qobject_cast<TAction *>(o))
            a->OnExecute = notifyInvoker(form, index);
        else
            fail(form, o, event, QStringLiteral("у этого объекта нет такого события"));
    } else if (event == "OnKeyPress") {
        if (o != form)
            fail(form, o, event, QStringLiteral("у этого объекта нет такого события"));
        form->OnKeyPress = referenceInvoker<QChar>(form, index);
    } else if (event == "OnClose") {
        if (o != form)
            fail(form, o, event, QStringLiteral("у этого объекта нет такого события"));
        form->OnClose = referenceInvoker<TCloseAction>(form, index);
    }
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
