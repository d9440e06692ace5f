// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/x11closeonly.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace Desktop {

using namespace X11;

X11CloseOnlyWindows::X11CloseOnlyWindows(xcb_connection_t *c, const Atoms &atoms) : m_c(c), m_atoms(atoms) {}

// Qt's hints for a title bar with the close button alone, less the
// menu: written as they are, since reading Qt's back waits for the X server.
void X11CloseOnlyWindows::withoutWindowMenuButton(QWidget *window)
{
    if (!window->testAttribute(Qt::WA_WState_Created) || m_atoms.motifHints == XCB_ATOM_NONE)
        return;
    // openbox (3.6) reads no Motif functions and offers minimise on every
    // window but a menu or a toolbar; a toolbar keeps the title bar, its
    // close button, and the input focus Qt gives it. Read when it maps
    // the window.
    if (m_atoms.toolbarType != XCB_ATOM_NONE && managerIsOpenbox())
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->internalWinId()),
                            m_atoms.windowType, XCB_ATOM_ATOM, 32, 1, &m_atoms.toolbarType);
    enum : uint32_t { functionsGiven = 1, decorationsGiven = 2 };
    enum : uint32_t { resize = 2, move = 4, close = 32 };
    enum : uint32_t { border = 2, resizeHandles = 4, title = 8 };
    // flags, functions, decorations, input mode, status
    const uint32_t hints[] = {functionsGiven | decorationsGiven, resize | move | close,
                              border | resizeHandles | title, 0, 0};
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->internalWinId()), m_atoms.motifHints,
                        m_atoms.motifHints, 32, 5, hints);
    xcb_flush(m_c);
}

void X11CloseOnlyWindows::propertyChanged(const xcb_property_notify_event_t *notify)
{
    if (notify->atom == m_atoms.supportingWmCheck && notify->window == rootWindow(m_c))
        m_managerName.reset();
}

// The window manager's name, as it gives it on its check window; asked
// once for each window manager.
bool X11CloseOnlyWindows::managerIsOpenbox()
{
    if (!m_managerName) {
        const QList<uint32_t> child = property32(m_c, rootWindow(m_c), m_atoms.supportingWmCheck,
                                                 XCB_ATOM_WINDOW, 1);
        m_managerName = child.isEmpty() ? QByteArray() : property8(m_c, child.first(), m_atoms.netWmName).first;
    }
    return *m_managerName == "Openbox";
}

bool MinimisedWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType())
        return false;
    auto window = static_cast<QWidget *>(watched);
    if (!window->isWindow() || !window->isMinimized() || m_restoring)
        return false;
    if (!QApplication::activeModalWidget() && (window->windowFlags() & Qt::WindowMinimizeButtonHint))
        return false;
    m_restoring = true;
    QMetaObject::invokeMethod(this, [this, window = QPointer<QWidget>(window)] { restore(window); },
                              Qt::QueuedConnection);
    return false;
}

void MinimisedWindows::restore(QPointer<QWidget> minimised)
{
    m_restoring = false;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w->isVisible() && w->isMinimized())
            w->showNormal();
    }
    QWidget *input = QApplication::activeModalWidget();
    if (!input)
        input = minimised;
    if (input && input->isVisible())
        input->activateWindow();
}

} // namespace Desktop
