// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/x11windowmanager.h"

#include "desktop/x11closeonly.h"
#include "desktop/x11frames.h"
#include "desktop/x11lostwindows.h"
#include "desktop/x11properties.h"
#include "desktop/x11titles.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>

namespace {

using namespace Desktop;

// The toolkit's window manager on X11: the frames, and what the X server
// announces handed to each part that watches for it.
class X11WindowManager : public X11Frames, public QAbstractNativeEventFilter
{
public:
    X11WindowManager(xcb_connection_t *c, const X11::Atoms &atoms)
        : X11Frames(c, atoms), m_lost(c, atoms), m_titles(c, atoms), m_closeOnly(c, atoms)
    {
    }

    void withoutWindowMenuButton(QWidget *window) override { m_closeOnly.withoutWindowMenuButton(window); }
    bool windowLost(const QWidget *window) const override { return m_lost.windowLost(window); }

    // Only an error that m_lost claims can return true, which keeps it from Qt; events go on to
    // Qt.
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        // The cast below rests on this name, which Qt's xcb platform gives to messages of this
        // type.
        if (eventType != "xcb_generic_event_t")
            return false;
        auto event = static_cast<xcb_generic_event_t *>(message);
        // The top bit marks an event sent by a client with SendEvent. Masked off, 0x9c becomes
        // 0x1c, a PropertyNotify like the server's own. Type 0 is an error, not an event.
        switch (event->response_type & 0x7f) {
        case 0:
            return m_lost.failedOnLost(reinterpret_cast<xcb_generic_error_t *>(event));
        case XCB_DESTROY_NOTIFY: {
            const xcb_window_t window = reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window;
            // Cancels a rename still queued for the window: rename() then finds it gone and
            // returns before reading or writing its properties.
            m_titles.forget(window);
            forget(window);
            m_lost.lose(window);
            return false;
        }
        case XCB_PROPERTY_NOTIFY: {
            auto notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
            m_lost.propertyChanged(notify);
            // m_titles counts off the notices of its own WM_NAME writes, so one withheld here
            // would make it ignore a later change by Qt.
            m_titles.propertyChanged(notify);
            propertyChanged(notify);
            m_closeOnly.propertyChanged(notify);
            return false;
        }
        default:
            return false;
        }
    }

private:
    X11LostWindows m_lost;
    X11Titles m_titles;
    X11CloseOnlyWindows m_closeOnly;
};

} // namespace

namespace Desktop {

void useX11WindowManager()
{
    // Null before the application object exists, and where Qt runs on another platform than X11.
    auto x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    const X11::Atoms atoms = X11::internAtoms(x11->connection());
    // Static because the toolkit and Qt are handed its address and use it after this function
    // returns.
    static X11WindowManager manager(x11->connection(), atoms);
    Toolkit::useWindowManager(&manager);
    qApp->installNativeEventFilter(&manager);
    static MinimisedWindows minimised;
    qApp->installEventFilter(&minimised);
}

} // namespace Desktop
