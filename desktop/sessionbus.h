// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <dbus/dbus.h>

class QByteArray;

namespace Desktop {

// Qt asks the session bus for the accessibility bridge and the platform's
// services, and libdbus waits without end for a bus that accepts connections
// but never answers (a stopped dbus-daemon), in its authentication and its
// registration alike. Before Qt starts, the bus is asked once, bounded; when
// it does not answer, the process goes on as if there were no session bus,
// and says so in one line.
// Qt 6.4 and 6.8 connect to the bus through libdbus's blocking registration,
// with no timeout; a Qt whose first call on the bus is bounded would let it go.
void forgoSilentSessionBus();

// The session bus's address as libdbus finds it: DBUS_SESSION_BUS_ADDRESS,
// else the runtime folder's bus; empty when there is neither.
QByteArray sessionBusAddress();

// A private connection to the bus at addresses (any kind libdbus takes,
// a list with ';' too), registered on it within 2 s; null when there is none
// to be had, and then silent tells whether the bus was reached and did not
// answer (or could not be asked at all). The caller closes and unrefs it.
DBusConnection *openBus(const QByteArray &addresses, bool &silent);

} // namespace Desktop
