// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/x11titles.h"

#include <QCoreApplication>

namespace Desktop {

using namespace X11;

X11Titles::X11Titles(xcb_connection_t *c, const Atoms &atoms) : m_c(c), m_atoms(atoms) {}

void X11Titles::propertyChanged(const xcb_property_notify_event_t *notify)
{
    if (notify->atom == XCB_ATOM_WM_NAME && notify->state == XCB_PROPERTY_NEW_VALUE)
        nameInUtf8(notify->window);
}

void X11Titles::forget(xcb_window_t window)
{
    m_ownNames.remove(window);
    m_renaming.remove(window);
}

// Qt writes WM_NAME in the locale's encoding, which in the C locale has
// no Cyrillic: a window manager that reads only WM_NAME would show
// mojibake. It gets the title of _NET_WM_NAME, in UTF-8, as Xlib reads it.
// Each read waits for the X server, so Qt's changes that come together
// (three as it makes a window) get one, after them. The changes come in
// the order they were made, Qt's and this object's on the one
// connection: this object's own are counted off, not read back.
void X11Titles::nameInUtf8(xcb_window_t window)
{
    if (m_atoms.netWmName == XCB_ATOM_NONE || m_atoms.utf8String == XCB_ATOM_NONE)
        return;
    if (int &own = m_ownNames[window]; own > 0) {
        --own;
        return;
    }
    if (m_renaming.contains(window))
        return;
    m_renaming.insert(window);
    QMetaObject::invokeMethod(qApp, [this, window] { rename(window); }, Qt::QueuedConnection);
}

void X11Titles::rename(xcb_window_t window)
{
    if (!m_renaming.remove(window))
        return; // gone meanwhile
    const auto title = property8(m_c, window, m_atoms.netWmName);
    if (title.second != m_atoms.utf8String)
        return;
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, m_atoms.utf8String, 8,
                        uint32_t(title.first.size()), title.first.constData());
    ++m_ownNames[window];
    xcb_flush(m_c);
}

} // namespace Desktop
