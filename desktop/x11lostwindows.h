// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/x11properties.h"

#include <QHash>
#include <QSet>

class QWidget;

namespace Desktop {

// Windows that another client destroyed (xkill, a session's tool): such a
// window is closed as by its title bar, since the program would otherwise run
// on with nothing on the screen, and gets a new X window when next shown; Qt's
// requests about it then fail, and those errors alone are dropped. A Qt
// with a signal for a destroyed native window would let this go.
class X11LostWindows
{
public:
    X11LostWindows(xcb_connection_t *c, const X11::Atoms &atoms);

    // True when another program destroyed the window's native window.
    bool windowLost(const QWidget *window) const;
    // True for an error about a window that is gone.
    bool failedOnLost(const xcb_generic_error_t *error) const;
    void propertyChanged(const xcb_property_notify_event_t *notify);
    // The X server says the window is destroyed.
    void lose(xcb_window_t window);

private:
    xcb_connection_t *m_c;
    const X11::Atoms m_atoms;
    QSet<xcb_window_t> m_lost;              // destroyed by another client
    QHash<xcb_window_t, xcb_window_t> m_children; // user-time windows
};

} // namespace Desktop
