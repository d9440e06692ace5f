// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/x11windowmanager.h"

#include "toolkit/windowmanager.h"
#include "toolkit/placement.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QHash>
#include <QLayout>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>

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
    xcb_atom_t motifHints = XCB_ATOM_NONE;
    xcb_atom_t netWmName = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t windowType = XCB_ATOM_NONE;
    xcb_atom_t toolbarType = XCB_ATOM_NONE;
};

Atoms internAtoms(xcb_connection_t *c)
{
    Atoms known;
    const char *names[] = {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
                           "_NET_FRAME_EXTENTS", "_NET_WM_USER_TIME_WINDOW", "_MOTIF_WM_HINTS",
                           "_NET_WM_NAME", "UTF8_STRING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_TOOLBAR"};
    xcb_atom_t *targets[] = {&known.supportingWmCheck, &known.supported, &known.requestFrameExtents,
                             &known.frameExtents, &known.userTimeWindow, &known.motifHints,
                             &known.netWmName, &known.utf8String, &known.windowType, &known.toolbarType};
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

// An 8-bit property of any type, and its type; none when the window lacks it.
QPair<QByteArray, xcb_atom_t> property8(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, false, window, property, XCB_GET_PROPERTY_TYPE_ANY,
                                                              0, 1 << 16);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                       &free);
    if (!reply || reply->format != 8)
        return {QByteArray(), XCB_ATOM_NONE};
    const auto data = static_cast<const char *>(xcb_get_property_value(reply.get()));
    return {QByteArray(data, xcb_get_property_value_length(reply.get())), reply->type};
}

QMarginsF toDeviceIndependent(const QList<uint32_t> &extents, const QWidget *window)
{
    // _NET_FRAME_EXTENTS lists left, right, top, bottom, in device pixels.
    const qreal ratio = window->windowHandle() ? window->windowHandle()->devicePixelRatio() : 1.0;
    return QMarginsF(extents[0] / ratio, extents[2] / ratio, extents[1] / ratio, extents[3] / ratio);
}

class X11WindowManager : public Toolkit::WindowManager, public QAbstractNativeEventFilter
{
public:
    X11WindowManager(xcb_connection_t *c, const Atoms &atoms) : m_c(c), m_atoms(atoms) {}
    ~X11WindowManager() override
    {
        if (m_waiter)
            xcb_disconnect(m_waiter);
    }

    bool runs() const override
    {
        const QList<uint32_t> child = property32(m_c, rootWindow(m_c), m_atoms.supportingWmCheck, XCB_ATOM_WINDOW, 1);
        // A stale property names a window that is gone or that does not name itself.
        return !child.isEmpty()
            && property32(m_c, child.first(), m_atoms.supportingWmCheck, XCB_ATOM_WINDOW, 1) == child;
    }

    bool askForFrame(QWidget *window) override
    {
        if (knows(window))
            return false;
        return asked(window) || (runs() && ask(window));
    }

    QMarginsF frameBeforeShowing(QWidget *window) override
    {
        // Each question waits for the X server: whether a window manager
        // runs is asked once here.
        if (!runs())
            return {};
        if (knows(window))
            return learned(window);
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

    void learnFrame(QWidget *window) override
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

    void placed(QWidget *window, const QRect &area) override
    {
        if (!window->testAttribute(Qt::WA_WState_Created))
            return;
        if (auto unframed = m_unframed.find(xcb_window_t(window->internalWinId())); unframed != m_unframed.end())
            unframed->area = area;
    }

    // Qt's hints for a title bar with the close button alone, less the
    // menu: written as they are, since reading Qt's back waits for the X server.
    void withoutWindowMenuButton(QWidget *window) override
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

    bool windowLost(const QWidget *window) const override
    {
        return window->testAttribute(Qt::WA_WState_Created) && m_lost.contains(xcb_window_t(window->internalWinId()));
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto event = static_cast<xcb_generic_event_t *>(message);
        switch (event->response_type & 0x7f) {
        case 0:
            // Whatever Qt still asks of a window that is gone fails, as expected.
            return m_lost.contains(reinterpret_cast<xcb_generic_error_t *>(event)->resource_id);
        case XCB_DESTROY_NOTIFY:
            lose(reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window);
            return false;
        case XCB_PROPERTY_NOTIFY: {
            // Qt's user-time window is a child of the window it serves, and
            // goes with it; it is known only while both exist.
            auto notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
            if (notify->atom == m_atoms.userTimeWindow && notify->state == XCB_PROPERTY_NEW_VALUE) {
                const QList<uint32_t> child = property32(m_c, notify->window, notify->atom, XCB_ATOM_WINDOW, 1);
                if (!child.isEmpty())
                    m_children.insert(notify->window, child.first());
            }
            if (notify->atom == XCB_ATOM_WM_NAME && notify->state == XCB_PROPERTY_NEW_VALUE)
                nameInUtf8(notify->window);
            if (notify->atom == m_atoms.frameExtents && m_unframed.contains(notify->window))
                framed(notify->window);
            if (notify->atom == m_atoms.supportingWmCheck && notify->window == rootWindow(m_c))
                m_managerName.reset();
            return false;
        }
        default:
            return false;
        }
    }

private:
    // The window manager's name, as it gives it on its check window; asked
    // once for each window manager.
    bool managerIsOpenbox()
    {
        if (!m_managerName) {
            const QList<uint32_t> child = property32(m_c, rootWindow(m_c), m_atoms.supportingWmCheck,
                                                     XCB_ATOM_WINDOW, 1);
            m_managerName = child.isEmpty() ? QByteArray() : property8(m_c, child.first(), m_atoms.netWmName).first;
        }
        return *m_managerName == "Openbox";
    }

    // A window placed without a frame learns the one it has: it is
    // remembered for its kind, and the window centred again.
    void framed(xcb_window_t id)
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

    bool asked(const QWidget *window) const
    {
        return window->testAttribute(Qt::WA_WState_Created) && m_asked.contains(xcb_window_t(window->internalWinId()));
    }

    // Sends the question of a window's frame to a window manager that runs,
    // if it answers such questions.
    bool ask(QWidget *window)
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
    QList<uint32_t> awaitFrame(xcb_window_t id)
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

    // Qt writes WM_NAME in the locale's encoding, which in the C locale has
    // no Cyrillic: a window manager that reads only WM_NAME would show
    // mojibake. It gets the title of _NET_WM_NAME, in UTF-8, as Xlib reads it.
    // Each read waits for the X server, so Qt's changes that come together
    // (three as it makes a window) get one, after them. The changes come in
    // the order they were made, Qt's and this object's on the one
    // connection: this object's own are counted off, not read back.
    void nameInUtf8(xcb_window_t window)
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

    void rename(xcb_window_t window)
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

    void lose(xcb_window_t window)
    {
        m_ownNames.remove(window);
        m_renaming.remove(window);
        m_unframed.remove(window);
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

    xcb_connection_t *m_c;
    const Atoms m_atoms;
    xcb_connection_t *m_waiter = nullptr;
    QSet<xcb_window_t> m_asked;             // asked about, not yet answered
    QSet<xcb_window_t> m_lost;              // destroyed by another client
    QHash<xcb_window_t, xcb_window_t> m_children; // user-time windows
    QHash<xcb_window_t, int> m_ownNames;          // WM_NAME changes of ours not yet announced
    QSet<xcb_window_t> m_renaming;                // WM_NAME to be written again
    struct Unframed
    {
        QPointer<QWidget> window;
        QRect area; // where it was centred
    };
    QHash<xcb_window_t, Unframed> m_unframed; // placed before the frame was known
    std::optional<QByteArray> m_managerName;
};

// A window that may not be minimised, or any window while a modal one is up,
// that the window manager minimised all the same is shown again, with the
// windows it took along, and the one that holds the input is activated:
// openbox minimises a message box, and a dialog with its owner, at a
// pager's request, and the lesson would wait for a window out of sight.
class MinimisedWindows : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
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

private:
    void restore(QPointer<QWidget> minimised)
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

    bool m_restoring = false;
};

} // namespace

namespace Desktop {

void useX11WindowManager()
{
    auto x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    const Atoms atoms = internAtoms(x11->connection());
    static X11WindowManager manager(x11->connection(), atoms);
    Toolkit::useWindowManager(&manager);
    qApp->installNativeEventFilter(&manager);
    static MinimisedWindows minimised;
    qApp->installEventFilter(&minimised);
}

} // namespace Desktop
