// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/x11lostwindows.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace Desktop {

using namespace X11;

X11LostWindows::X11LostWindows(xcb_connection_t *c, const Atoms &atoms) : m_c(c), m_atoms(atoms) {}

bool X11LostWindows::windowLost(const QWidget *window) const
{
    return window->testAttribute(Qt::WA_WState_Created) && m_lost.contains(xcb_window_t(window->internalWinId()));
}

bool X11LostWindows::failedOnLost(const xcb_generic_error_t *error) const
{
    // Whatever Qt still asks of a window that is gone fails, as expected.
    return m_lost.contains(error->resource_id);
}

void X11LostWindows::propertyChanged(const xcb_property_notify_event_t *notify)
{
    // Qt's user-time window is a child of the window it serves, and
    // goes with it; it is known only while both exist.
    if (notify->atom == m_atoms.userTimeWindow && notify->state == XCB_PROPERTY_NEW_VALUE) {
        const QList<uint32_t> child = property32(m_c, notify->window, notify->atom, XCB_ATOM_WINDOW, 1);
        if (!child.isEmpty())
            m_children.insert(notify->window, child.first());
    }
}

void X11LostWindows::lose(xcb_window_t window)
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (!w->testAttribute(Qt::WA_WState_Created) || w->internalWinId() != window)
            continue;
        // Qt makes and unmakes the windows of menus and tooltips itself, and
        // a late notice of one unmade would close the one that stands now.
        if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            return;
        m_lost.insert(window);
        if (m_children.contains(window))
            m_lost.insert(m_children.take(window));
        // Closed as by its title bar once this event is done with; a
        // hidden window loses nothing that is on the screen.
        if (w->isVisible())
            QMetaObject::invokeMethod(w, [w = QPointer<QWidget>(w)] {
                if (w)
                    w->close();
            }, Qt::QueuedConnection);
        return;
    }
}

} // namespace Desktop
