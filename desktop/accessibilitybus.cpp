// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/accessibilitybus.h"

#include "desktop/sessionbus.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <dbus/dbus.h>

namespace {

// As for the session bus: a live daemon answers in well under a millisecond.
constexpr int answerWithinMs = 2000;

enum class Answer { Replied, Silent, NotThere };

// A private connection to the bus, registered on it; null when there is
// none to be had. Only for a bus known to answer: the registration has no
// bound.
DBusConnection *connectTo(const QByteArray &address)
{
    DBusError error;
    dbus_error_init(&error);
    DBusConnection *bus = dbus_connection_open_private(address.constData(), &error);
    if (bus && !dbus_bus_register(bus, &error)) {
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
        bus = nullptr;
    }
    dbus_error_free(&error);
    return bus;
}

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

// What does not answer, in the words of the line printed; null when all do
// or when there is no accessibility bus to wait on.
const char *silentPart()
{
    // Qt takes this variable's bus before asking the session bus.
    QByteArray address = qgetenv("AT_SPI_BUS_ADDRESS");
    if (address.isEmpty()) {
        const QByteArray session = Desktop::sessionBusAddress();
        DBusConnection *bus = session.isEmpty() ? nullptr : connectTo(session);
        if (!bus)
            return nullptr;
        const Answer launcher = ask(bus, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", &address);
        disconnect(bus);
        if (launcher == Answer::Silent)
            return "служба специальных возможностей не отвечает, урок идёт без чтения с экрана "
                   "(the accessibility bus launcher does not answer)";
        if (address.isEmpty())
            return nullptr;
    }
    if (Desktop::busIsSilent(address))
        return "шина специальных возможностей не отвечает, урок идёт без чтения с экрана "
               "(the accessibility bus does not answer)";
    DBusConnection *bus = connectTo(address);
    if (!bus)
        return nullptr;
    // Any object answers Ping, from the daemon's own loop: the one Qt's calls wait on.
    const Answer registry = ask(bus, "org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                DBUS_INTERFACE_PEER, "Ping");
    disconnect(bus);
    if (registry == Answer::Silent)
        return "реестр специальных возможностей не отвечает, урок идёт без чтения с экрана "
               "(the accessibility registry does not answer)";
    return nullptr;
}

} // namespace

namespace Desktop {

void forgoSilentAccessibilityBus(const QByteArray &program)
{
    const char *silent = silentPart();
    if (!silent)
        return;
    std::fprintf(stderr, "%s: %s\n", program.constData(), silent);
    // Qt's bridge takes this address before any other and before asking
    // whether accessibility is on; libdbus refuses it at once, so nothing
    // waits, and no screen reader can see the program.
    qputenv("AT_SPI_BUS_ADDRESS", "disabled:");
}

} // namespace Desktop
