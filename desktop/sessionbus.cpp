// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/sessionbus.h"

#include "desktop/lines.h"

#include <QByteArray>
#include <QFileInfo>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// A bus that is alive answers in well under a millisecond; this leaves room
// for a machine under heavy load, and is what a frozen bus costs.
constexpr std::chrono::milliseconds answerWithin(2000);

struct Opening {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    DBusConnection *bus = nullptr;
};

void close(DBusConnection *bus)
{
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
}

// The bus's Hello, as dbus_bus_register says it, but with a bound and
// without the lock of libdbus's own that dbus_bus_register holds while it
// waits: held by a registration that a silent bus never answers, it would
// stop every later registration in the process, Qt's on the session bus
// too (Qt 6.8 registers there before the first window).
bool hello(DBusConnection *bus, DBusError *error)
{
    DBusMessage *message = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello");
    if (!message)
        return false;
    // Longer than the opener waits, which so decides alone that the bus is
    // silent; the thread then ends soon after.
    const int boundMs = int(answerWithin.count()) + 1000;
    DBusMessage *reply = dbus_connection_send_with_reply_and_block(bus, message, boundMs, error);
    dbus_message_unref(message);
    if (!reply)
        return false;
    dbus_message_unref(reply);
    return true;
}

} // namespace

namespace Desktop {

QByteArray sessionBusAddress()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return address;
    // Where libdbus looks when the variable is not set.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QFileInfo::exists(QString::fromLocal8Bit(runtime + "/bus")))
        return {};
    return "unix:path=" + runtime + "/bus";
}

DBusConnection *openBus(const QByteArray &addresses, bool &silent)
{
    // libdbus bounds neither the connection nor the authentication: they
    // run on a thread of their own, which a silent bus may leave waiting.
    auto opening = std::make_shared<Opening>();
    try {
        std::thread([opening, addresses] {
            DBusError error;
            dbus_error_init(&error);
            DBusConnection *bus = dbus_connection_open_private(addresses.constData(), &error);
            if (bus && !hello(bus, &error)) {
                close(bus);
                bus = nullptr;
            }
            dbus_error_free(&error);
            const std::lock_guard lock(opening->mutex);
            if (opening->abandoned && bus)
                close(bus);
            else
                opening->bus = bus;
            opening->finished = true;
            opening->done.notify_one();
        }).detach();
    } catch (const std::system_error &) {
        silent = true;
        return nullptr;
    }
    std::unique_lock lock(opening->mutex);
    silent = !opening->done.wait_for(lock, answerWithin, [&] { return opening->finished; });
    opening->abandoned = silent;
    return opening->bus;
}

void forgoSilentSessionBus()
{
    const QByteArray addresses = sessionBusAddress();
    if (addresses.isEmpty())
        return;
    bool silent = false;
    if (DBusConnection *bus = openBus(addresses, silent))
        close(bus);
    if (!silent)
        return;
    say(Line::SilentSessionBus);
    // An address that libdbus refuses at once: nothing waits on the bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace Desktop
