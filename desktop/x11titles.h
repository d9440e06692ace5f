// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/x11properties.h"

#include <QHash>
#include <QSet>

namespace Desktop {

// Every window's WM_NAME in UTF-8, as its _NET_WM_NAME: a window manager that
// reads only WM_NAME shows the Cyrillic titles, where Qt's in the C locale
// would be mojibake. A Qt that wrote WM_NAME in UTF-8 would let this go.
class X11Titles
{
public:
    X11Titles(xcb_connection_t *c, const X11::Atoms &atoms);

    void propertyChanged(const xcb_property_notify_event_t *notify);
    // A window destroyed: nothing of it is to be written any more.
    void forget(xcb_window_t window);

private:
    void nameInUtf8(xcb_window_t window);
    void rename(xcb_window_t window);

    xcb_connection_t *m_c;
    const X11::Atoms m_atoms;
    QHash<xcb_window_t, int> m_ownNames;          // WM_NAME changes of ours not yet announced
    QSet<xcb_window_t> m_renaming;                // WM_NAME to be written again
};

} // namespace Desktop
