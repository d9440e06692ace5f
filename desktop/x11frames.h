// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/x11properties.h"
#include "toolkit/windowmanager.h"

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QSet>

namespace Desktop {

// The frames the window manager gives, asked before a window shows
// (_NET_REQUEST_FRAME_EXTENTS), so that a window is centred, frame included,
// before it is mapped; and whether a window manager runs at all (the EWMH
// check window). A window placed before its frame could be known (mutter 48
// answers with none) is centred again once its frame is set. Qt 6.4 and 6.8
// know a frame only once the window is mapped; a Qt that knew it before
// would let this go.
class X11Frames : public Toolkit::WindowManager
{
public:
    X11Frames(xcb_connection_t *c, const X11::Atoms &atoms);
    ~X11Frames() override;

    bool runs() const override;
    bool askForFrame(QWidget *window) override;
    QMarginsF frameBeforeShowing(QWidget *window) override;
    void learnFrame(QWidget *window) override;
    void placed(QWidget *window, const QRect &area) override;

    // What the X server announces of the windows' frames.
    void propertyChanged(const xcb_property_notify_event_t *notify);
    // A window destroyed: there is no frame left to wait for.
    void forget(xcb_window_t window);

private:
    void framed(xcb_window_t id);
    bool asked(const QWidget *window) const;
    bool ask(QWidget *window);
    QList<uint32_t> awaitFrame(xcb_window_t id);

    xcb_connection_t *m_c;
    const X11::Atoms m_atoms;
    xcb_connection_t *m_waiter = nullptr;
    mutable bool m_noneRuns = false; // known to run none, until the root's check property changes
    QSet<xcb_window_t> m_asked;             // asked about, not yet answered
    struct Unframed
    {
        QPointer<QWidget> window;
        QRect area; // where it was centred
    };
    QHash<xcb_window_t, Unframed> m_unframed; // placed before the frame was known
};

} // namespace Desktop
