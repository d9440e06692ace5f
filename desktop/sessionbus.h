// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QByteArray;

namespace Desktop {

// Qt asks the session bus for the accessibility bridge and the platform's
// services, and libdbus waits without end for a bus that accepts connections
// but never answers (a stopped dbus-daemon). Before Qt starts, the bus is
// asked once, bounded; when it does not answer, the process goes on as if
// there were no session bus, and says so in one line, after the program's
// name.
// Qt 6.4 connects to the bus through libdbus's blocking registration, with
// no timeout; a Qt whose first call on the bus is bounded would let it go.
void forgoSilentSessionBus(const QByteArray &program);

// The session bus's address as libdbus finds it: DBUS_SESSION_BUS_ADDRESS,
// else the runtime folder's bus; empty when there is neither.
QByteArray sessionBusAddress();

// Whether the bus at addresses (D-Bus entries separated by ';', the first
// that accepts a connection taken, as libdbus does) accepts it and then does
// not answer within 2 s.
bool busIsSilent(const QByteArray &addresses);

} // namespace Desktop
