// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/x11properties.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QWidget;

namespace Desktop {

// A title bar with the close button alone, as far as the window manager lets
// a window ask: Qt's Motif hints less the menu, and under openbox, which
// reads no Motif functions, the toolbar type it offers no minimise for.
// Qt 6.4 and 6.8 have no flag for it.
class X11CloseOnlyWindows
{
public:
    X11CloseOnlyWindows(xcb_connection_t *c, const X11::Atoms &atoms);

    void withoutWindowMenuButton(QWidget *window);
    // Another window manager may have started.
    void propertyChanged(const xcb_property_notify_event_t *notify);

private:
    bool managerIsOpenbox();

    xcb_connection_t *m_c;
    const X11::Atoms m_atoms;
    std::optional<QByteArray> m_managerName;
};

// A window that may not be minimised, or any window while a modal one is up,
// that the window manager minimised all the same is shown again, with the
// windows it took along, and the one that holds the input is activated:
// openbox minimises a message box, and a dialog with its owner, at a
// pager's request, and the lesson would wait for a window out of sight. A
// Qt with a way to undo a window manager's minimise would let it go.
class MinimisedWindows : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restore(QPointer<QWidget> minimised);

    bool m_restoring = false;
};

} // namespace Desktop
