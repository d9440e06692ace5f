// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace Desktop {

// The window-system platform to ask Qt for, from the environment's
// QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY; empty leaves Qt's own choice.
// On a Wayland desktop with an X display (XWayland) that is X11: there a
// program places its windows and message boxes itself, and on Wayland the
// compositor does. Natively on Wayland only when there is no X display, and
// never over what the user has asked for.
// Qt 6.4 takes Wayland on a Wayland desktop; this stays as long as the
// lesson places its windows itself, which Wayland does not allow.
QByteArray preferredPlatform(const QByteArray &qpaPlatform, const QByteArray &display,
                             const QByteArray &waylandDisplay);

} // namespace Desktop
