// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/windowsystem.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QHash>
#include <QLayout>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// How long a window's first showing waits for the window manager to say what
// frame it will give the window. A window manager answers at once; this only
// bounds the wait on one that says it answers and does not.
constexpr int frameAnswerMs = 1000;

struct Atoms
{
    xcb_atom_t supportingWmCheck = XCB_ATOM_NONE;
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t requestFrameExtents = XCB_ATOM_NONE;
    xcb_atom_t frameExtents = XCB_ATOM_NONE;
    xcb_atom_t userTimeWindow = XCB_ATOM_NONE;
};

xcb_connection_t *x11Connection()
{
    auto x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

const Atoms &atoms(xcb_connection_t *c)
{
    static Atoms known;
    static bool interned = false;
    if (interned)
        return known;
    interned = true;
    const char *names[] = {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
                           "_NET_FRAME_EXTENTS", "_NET_WM_USER_TIME_WINDOW"};
    xcb_atom_t *targets[] = {&known.supportingWmCheck, &known.supported, &known.requestFrameExtents,
                           &known.frameExtents, &known.userTimeWindow};
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    for (size_t i = 0; i < std::size(names); ++i)
        cookies[i] = xcb_intern_atom(c, false, uint16_t(strlen(names[i])), names[i]);
    for (size_t i = 0; i < std::size(names); ++i) {
        if (xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookies[i], nullptr)) {
            *targets[i] = reply->atom;
            free(reply);
        }
    }
    return known;
}

xcb_window_t rootWindow(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// Up to count 32-bit values of a property, empty when the window lacks it.
QList<uint32_t> property32(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                           uint32_t count)
{
    QList<uint32_t> values;
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, false, window, property, type, 0, count);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                       &free);
    if (reply && reply->format == 32 && reply->type == type) {
        const auto data = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
        values = QList<uint32_t>(data, data + xcb_get_property_value_length(reply.get()) / 4);
    }
    return values;
}

bool wmSupports(xcb_connection_t *c, xcb_atom_t hint)
{
    return property32(c, rootWindow(c), atoms(c).supported, XCB_ATOM_ATOM, 4096).contains(hint);
}

// Frames in device-independent pixels, by the kind of window (its flags).
QHash<QPair<int, bool>, QMargins> &learnedFrames()
{
    static QHash<QPair<int, bool>, QMargins> frames;
    return frames;
}

// Windows whose frame has been asked for, answered or not.
QSet<uint32_t> &askedFrames()
{
    static QSet<uint32_t> asked;
    return asked;
}

// The frame follows from the window's flags and whether it can be resized
// (openbox, for one, gives a resizable window a handle along its bottom).
QPair<int, bool> kindOf(const QWidget *window)
{
    return {int(window->windowFlags()), window->minimumSize() == window->maximumSize()};
}

QMargins toDeviceIndependent(const QList<uint32_t> &extents, const QWidget *window)
{
    // _NET_FRAME_EXTENTS lists left, right, top, bottom, in device pixels;
    // rounded up, so that a frame placed on an edge stays inside it.
    const qreal ratio = window->windowHandle() ? window->windowHandle()->devicePixelRatio() : 1.0;
    auto dip = [ratio](uint32_t v) { return int(std::ceil(v / ratio)); };
    return QMargins(dip(extents[0]), dip(extents[2]), dip(extents[1]), dip(extents[3]));
}

// X windows of the program that another client destroyed: whatever Qt still
// asks of them fails, and that is expected.
QSet<uint32_t> &lostWindows()
{
    static QSet<uint32_t> lost;
    return lost;
}

class DestroyedWindowWatch : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto event = static_cast<xcb_generic_event_t *>(message);
        switch (event->response_type & 0x7f) {
        case 0: {
            auto error = reinterpret_cast<xcb_generic_error_t *>(event);
            return lostWindows().contains(error->resource_id);
        }
        case XCB_DESTROY_NOTIFY:
            lose(reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window);
            return false;
        case XCB_PROPERTY_NOTIFY: {
            // Qt's user-time window is a child of the window it serves, and
            // goes with it; it is known only while both exist.
            auto notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
            xcb_connection_t *c = x11Connection();
            if (c && notify->atom == atoms(c).userTimeWindow && notify->state == XCB_PROPERTY_NEW_VALUE) {
                const QList<uint32_t> child = property32(c, notify->window, notify->atom, XCB_ATOM_WINDOW, 1);
                if (!child.isEmpty())
                    m_children.insert(notify->window, child.first());
            }
            return false;
        }
        default:
            return false;
        }
    }

private:
    void lose(xcb_window_t window)
    {
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows) {
            if (!w->testAttribute(Qt::WA_WState_Created) || w->internalWinId() != window)
                continue;
            // Qt makes and unmakes the windows of menus and tooltips itself, and
            // a late notice of one unmade would close the one that stands now.
            if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
                return;
            lostWindows().insert(window);
            if (m_children.contains(window))
                lostWindows().insert(m_children.take(window));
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

    QHash<uint32_t, uint32_t> m_children;
};

} // namespace

namespace Toolkit {

bool windowManagerRuns()
{
    xcb_connection_t *c = x11Connection();
    if (!c)
        return true;
    const xcb_atom_t check = atoms(c).supportingWmCheck;
    const QList<uint32_t> child = property32(c, rootWindow(c), check, XCB_ATOM_WINDOW, 1);
    // A stale property names a window that is gone or that does not name itself.
    return !child.isEmpty() && property32(c, child.first(), check, XCB_ATOM_WINDOW, 1) == child;
}

bool askForFrame(QWidget *window)
{
    xcb_connection_t *c = x11Connection();
    if (!c || learnedFrames().contains(kindOf(window)))
        return false;
    if (window->testAttribute(Qt::WA_WState_Created) && askedFrames().contains(uint32_t(window->internalWinId())))
        return true;
    const Atoms &a = atoms(c);
    if (!windowManagerRuns() || !wmSupports(c, a.requestFrameExtents))
        return false;
    // The answer depends on the size hints: the layout sets them first.
    if (QLayout *layout = window->layout())
        layout->activate();
    const xcb_window_t id = xcb_window_t(window->winId());
    askedFrames().insert(id);
    xcb_client_message_event_t request = {};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = a.requestFrameExtents;
    xcb_send_event(c, false, rootWindow(c), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(c);
    return true;
}

QMargins frameBeforeShowing(QWidget *window)
{
    if (!askForFrame(window)) {
        // Known for the kind already, or not to be known before it shows.
        xcb_connection_t *c = x11Connection();
        if (c && !windowManagerRuns())
            return {};
        return learnedFrames().value(kindOf(window));
    }
    xcb_connection_t *c = x11Connection();
    // The answer is a property on the window; Qt's event reader owns the
    // connection's events, so the property itself is read until it comes.
    const xcb_window_t id = xcb_window_t(window->winId());
    const QDeadlineTimer deadline(frameAnswerMs);
    do {
        const QList<uint32_t> extents = property32(c, id, atoms(c).frameExtents, XCB_ATOM_CARDINAL, 4);
        if (extents.size() == 4) {
            const QMargins frame = toDeviceIndependent(extents, window);
            learnedFrames().insert(kindOf(window), frame);
            return frame;
        }
        QThread::usleep(200);
    } while (!deadline.hasExpired());
    return {};
}

void learnFrame(QWidget *window)
{
    if (!window->isVisible() || !window->windowHandle())
        return;
    QMargins frame = window->windowHandle()->frameMargins();
    if (xcb_connection_t *c = x11Connection()) {
        const QList<uint32_t> extents = property32(c, xcb_window_t(window->winId()), atoms(c).frameExtents,
                                                   XCB_ATOM_CARDINAL, 4);
        if (extents.size() == 4)
            frame = toDeviceIndependent(extents, window);
    }
    if (!frame.isNull())
        learnedFrames().insert(kindOf(window), frame);
}

QPoint centredFramePosition(const QSize &outer, const QRect &area, const QRect &workArea)
{
    QPoint p(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
    if (outer.width() > workArea.width())
        p.setX(workArea.x());
    if (outer.height() > workArea.height())
        p.setY(workArea.y());
    return p;
}

void placeCentred(QWidget *window, const QRect &area)
{
    QScreen *screen = QGuiApplication::screenAt(area.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QMargins frame = frameBeforeShowing(window);
    const QPoint topLeft = centredFramePosition(window->size().grownBy(frame), area, screen->availableGeometry());
    // The client's own place: asking the window manager made the window, and
    // Qt moves a made window by a frame it does not know yet.
    window->setGeometry(QRect(topLeft + QPoint(frame.left(), frame.top()), window->size()));
}

QIcon blankIcon()
{
    static const QIcon icon = [] {
        QIcon blank;
        for (int side : {16, 32}) {
            QPixmap pixmap(side, side);
            pixmap.fill(Qt::transparent);
            blank.addPixmap(pixmap);
        }
        return blank;
    }();
    return icon;
}

void withoutWindowMenuButton(QWidget *window)
{
    xcb_connection_t *c = x11Connection();
    if (!c || !window->testAttribute(Qt::WA_WState_Created))
        return;
    const xcb_window_t id = xcb_window_t(window->internalWinId());
    static const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, false, sizeof name - 1, name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(xcb_intern_atom_reply(c, cookie, nullptr), &free);
    if (!atom)
        return;
    // flags, functions, decorations, input mode, status
    QList<uint32_t> hints = property32(c, id, atom->atom, atom->atom, 5);
    constexpr uint32_t decorationsGiven = 1u << 1;
    constexpr uint32_t menuButton = 1u << 4;
    if (hints.size() != 5 || !(hints[0] & decorationsGiven) || !(hints[2] & menuButton))
        return;
    hints[2] &= ~menuButton;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom->atom, atom->atom, 32, 5, hints.constData());
    xcb_flush(c);
}

void watchForDestroyedWindows()
{
    static DestroyedWindowWatch watch;
    static bool installed = false;
    if (!installed && x11Connection()) {
        installed = true;
        qApp->installNativeEventFilter(&watch);
    }
}

bool nativeWindowLost(const QWidget *window)
{
    return window->testAttribute(Qt::WA_WState_Created) && lostWindows().contains(uint32_t(window->internalWinId()));
}

} // namespace Toolkit
