// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/x11frames.h"

#include "toolkit/placement.h"

#include <QDeadlineTimer>
#include <QLayout>
#include <QWidget>
#include <QWindow>

#include <cerrno>
#include <cstdlib>
#include <poll.h>

namespace Desktop {

using namespace X11;

namespace {

// How long a window's first showing waits for the window manager to say what
// frame it will give the window. A window manager answers at once; this only
// bounds the wait on one that says it answers and does not.
constexpr int frameAnswerMs = 1000;

QMarginsF toDeviceIndependent(const QList<uint32_t> &extents, const QWidget *window)
{
    // _NET_FRAME_EXTENTS lists left, right, top, bottom, in device pixels.
    const qreal ratio = window->windowHandle() ? window->windowHandle()->devicePixelRatio() : 1.0;
    return QMarginsF(extents[0] / ratio, extents[2] / ratio, extents[1] / ratio, extents[3] / ratio);
}

} // namespace

X11Frames::X11Frames(xcb_connection_t *c, const Atoms &atoms) : m_c(c), m_atoms(atoms) {}

X11Frames::~X11Frames()
{
    if (m_waiter)
        xcb_disconnect(m_waiter);
}

bool X11Frames::runs() const
{
    // Without a window manager no kind's frame is ever known, so every box
    // would ask. None starts without setting the root's check property, so
    // "none" holds until that changes; "one runs" is asked again each time,
    // since one that dies leaves the property behind.
    if (m_noneRuns)
        return false;
    const QList<uint32_t> child = property32(m_c, rootWindow(m_c), m_atoms.supportingWmCheck, XCB_ATOM_WINDOW, 1);
    // A stale property names a window that is gone or that does not name itself.
    m_noneRuns = child.isEmpty()
        || property32(m_c, child.first(), m_atoms.supportingWmCheck, XCB_ATOM_WINDOW, 1) != child;
    return !m_noneRuns;
}

bool X11Frames::askForFrame(QWidget *window)
{
    if (knows(window))
        return false;
    return asked(window) || (runs() && ask(window));
}

QMarginsF X11Frames::frameBeforeShowing(QWidget *window)
{
    // Each question waits for the X server, and a box's hand-over waits
    // with it: a kind of window whose frame is known asks nothing, and
    // whether a window manager runs is asked once, for a kind not known.
    if (knows(window))
        return learned(window);
    if (!runs())
        return {};
    if (!asked(window) && !ask(window))
        return {}; // not to be known before it shows
    const xcb_window_t id = xcb_window_t(window->winId());
    QList<uint32_t> extents = property32(m_c, id, m_atoms.frameExtents, XCB_ATOM_CARDINAL, 4);
    if (extents.size() != 4)
        extents = awaitFrame(id);
    m_asked.remove(id);
    if (extents.size() != 4)
        return {};
    // mutter 48 answers with no frame at all, and sets the real one just
    // after the map, before the window reaches the screen: a window with
    // a title bar is then placed again once its frame is known.
    if (!(window->windowFlags() & Qt::FramelessWindowHint) && extents == QList<uint32_t>(4, 0)) {
        m_unframed.insert(id, {window, QRect()});
        return {};
    }
    const QMarginsF frame = toDeviceIndependent(extents, window);
    remember(window, frame);
    return frame;
}

void X11Frames::learnFrame(QWidget *window)
{
    if (!window->isVisible() || !window->windowHandle())
        return;
    const QList<uint32_t> extents = property32(m_c, xcb_window_t(window->winId()), m_atoms.frameExtents,
                                               XCB_ATOM_CARDINAL, 4);
    if (extents.size() == 4)
        remember(window, toDeviceIndependent(extents, window));
    else
        WindowManager::learnFrame(window);
}

void X11Frames::placed(QWidget *window, const QRect &area)
{
    if (!window->testAttribute(Qt::WA_WState_Created))
        return;
    if (auto unframed = m_unframed.find(xcb_window_t(window->internalWinId())); unframed != m_unframed.end())
        unframed->area = area;
}

void X11Frames::propertyChanged(const xcb_property_notify_event_t *notify)
{
    if (notify->atom == m_atoms.supportingWmCheck && notify->window == rootWindow(m_c))
        m_noneRuns = false;
    if (notify->atom == m_atoms.frameExtents && m_unframed.contains(notify->window))
        framed(notify->window);
}

void X11Frames::forget(xcb_window_t window)
{
    m_unframed.remove(window);
}

// A window placed without a frame learns the one it has: it is
// remembered for its kind, and the window centred again.
void X11Frames::framed(xcb_window_t id)
{
    const QList<uint32_t> extents = property32(m_c, id, m_atoms.frameExtents, XCB_ATOM_CARDINAL, 4);
    if (extents.size() != 4 || extents == QList<uint32_t>(4, 0))
        return;
    const Unframed unframed = m_unframed.take(id);
    if (!unframed.window)
        return;
    remember(unframed.window, toDeviceIndependent(extents, unframed.window));
    if (unframed.area.isValid())
        QMetaObject::invokeMethod(unframed.window, [window = unframed.window, area = unframed.area] {
            if (window && window->isVisible())
                Toolkit::placeCentred(window, area);
        }, Qt::QueuedConnection);
}

bool X11Frames::asked(const QWidget *window) const
{
    return window->testAttribute(Qt::WA_WState_Created) && m_asked.contains(xcb_window_t(window->internalWinId()));
}

// Sends the question of a window's frame to a window manager that runs,
// if it answers such questions.
bool X11Frames::ask(QWidget *window)
{
    if (!property32(m_c, rootWindow(m_c), m_atoms.supported, XCB_ATOM_ATOM, 4096)
             .contains(m_atoms.requestFrameExtents))
        return false;
    // The answer depends on the size hints: the layout sets them first.
    if (QLayout *layout = window->layout())
        layout->activate();
    const xcb_window_t id = xcb_window_t(window->winId());
    m_asked.insert(id);
    xcb_client_message_event_t request = {};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = m_atoms.requestFrameExtents;
    xcb_send_event(m_c, false, rootWindow(m_c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(m_c);
    return true;
}

// The answer is a property on the window, announced by an event; Qt's
// event reader owns the events of its connection, so they are watched on
// a connection of this object's own, opened the first time it waits.
QList<uint32_t> X11Frames::awaitFrame(xcb_window_t id)
{
    if (!m_waiter) {
        m_waiter = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_waiter)) {
            xcb_disconnect(m_waiter);
            m_waiter = nullptr;
            return {};
        }
    }
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_waiter, id, XCB_CW_EVENT_MASK, &mask);
    // Read once more after the mask is set: an answer that came in
    // between sends no event to this connection.
    QList<uint32_t> extents = property32(m_waiter, id, m_atoms.frameExtents, XCB_ATOM_CARDINAL, 4);
    const QDeadlineTimer deadline(frameAnswerMs);
    while (extents.size() != 4 && !deadline.hasExpired()) {
        pollfd p = {xcb_get_file_descriptor(m_waiter), POLLIN, 0};
        if (::poll(&p, 1, int(deadline.remainingTime())) < 0 && errno != EINTR)
            break;
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_waiter)) {
            const auto notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
            const bool answer = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && notify->window == id
                && notify->atom == m_atoms.frameExtents;
            free(event);
            if (answer)
                extents = property32(m_waiter, id, m_atoms.frameExtents, XCB_ATOM_CARDINAL, 4);
        }
        if (xcb_connection_has_error(m_waiter))
            break;
    }
    const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(m_waiter, id, XCB_CW_EVENT_MASK, &none);
    xcb_flush(m_waiter);
    return extents;
}

} // namespace Desktop
