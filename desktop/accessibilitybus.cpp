// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/accessibilitybus.h"

#include "desktop/sessionbus.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

#include "desktop/lines.h"

#include <dbus/dbus.h>

namespace {

// As for the session bus: a live daemon answers in well under a millisecond.
constexpr int answerWithinMs = 2000;

enum class Answer { Replied, Silent, NotThere };

void disconnect(DBusConnection *bus)
{
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
}

// One call without arguments; text, if given, gets a string it returns.
Answer ask(DBusConnection *bus, const char *service, const char *path, const char *interface,
           const char *method, QByteArray *text = nullptr)
{
    DBusMessage *call = dbus_message_new_method_call(service, path, interface, method);
    if (!call)
        return Answer::NotThere;
    // Only a daemon already running can keep Qt waiting: none is started.
    dbus_message_set_auto_start(call, false);
    DBusError error;
    dbus_error_init(&error);
    DBusMessage *reply = dbus_connection_send_with_reply_and_block(bus, call, answerWithinMs, &error);
    dbus_message_unref(call);
    Answer answer = Answer::Replied;
    if (!reply) {
        // Any other error (no such name, no such method) came at once.
        answer = dbus_error_has_name(&error, DBUS_ERROR_NO_REPLY) ? Answer::Silent : Answer::NotThere;
    } else {
        const char *string = nullptr;
        if (text && dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &string, DBUS_TYPE_INVALID))
            *text = string;
        dbus_message_unref(reply);
    }
    dbus_error_free(&error);
    return answer;
}

// What does not answer; nothing when all do or when there is no
// accessibility bus to wait on.
std::optional<Desktop::Line> silentPart()
{
    using Desktop::Line;
    // Qt takes this variable's bus before asking the session bus.
    QByteArray address = qgetenv("AT_SPI_BUS_ADDRESS");
    bool silent = false;
    if (address.isEmpty()) {
        const QByteArray session = Desktop::sessionBusAddress();
        DBusConnection *bus = session.isEmpty() ? nullptr : Desktop::openBus(session, silent);
        // A silent session bus has been forgone already.
        if (!bus)
            return std::nullopt;
        const Answer launcher = ask(bus, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", &address);
        disconnect(bus);
        if (launcher == Answer::Silent)
            return Line::SilentAccessibilityLauncher;
        if (address.isEmpty())
            return std::nullopt;
    }
    DBusConnection *bus = Desktop::openBus(address, silent);
    if (silent)
        return Line::SilentAccessibilityBus;
    if (!bus)
        return std::nullopt;
    // Any object answers Ping, from the daemon's own loop: the one Qt's calls wait on.
    const Answer registry = ask(bus, "org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                DBUS_INTERFACE_PEER, "Ping");
    disconnect(bus);
    if (registry == Answer::Silent)
        return Line::SilentAccessibilityRegistry;
    return std::nullopt;
}

QtMessageHandler g_passOn = nullptr;

void quietOnGone(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && qstrcmp(context.category, "qt.accessibility.atspi") == 0
        && text.startsWith(u"Could not find accessible on path:"))
        return;
    g_passOn(type, context, text);
}

} // namespace

namespace Desktop {

void quietOnGoneAccessibles()
{
    if (!g_passOn)
        g_passOn = qInstallMessageHandler(quietOnGone);
}

void forgoSilentAccessibilityBus()
{
    const std::optional<Line> silent = silentPart();
    if (!silent)
        return;
    say(*silent);
    // Qt's bridge takes this address before any other and before asking
    // whether accessibility is on; libdbus refuses it at once, so nothing
    // waits, and no screen reader can see the program.
    qputenv("AT_SPI_BUS_ADDRESS", "disabled:");
}

} // namespace Desktop
