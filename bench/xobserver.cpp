// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "xobserver.h"

#include "clock.h"

#include <X11/Xatom.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Bench {

namespace {

// A window may be gone, or input-only, by the time its damage object is asked
// for: such a window is no frame, and its error no failure.
int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

// Whether the window's _NET_WM_PID is pid's.
bool ownedBy(Display *display, Window window, pid_t pid)
{
    static const Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    bool owned = false;
    // Xlib hands format 32 items over as unsigned long, whatever that type's width, hence the
    // cast. A window without the property still gives Success, but with count 0, and is not owned.
    if (XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success
        && data && format == 32 && count == 1)
        owned = pid_t(*reinterpret_cast<unsigned long *>(data)) == pid;
    if (data)
        XFree(data);
    return owned;
}

} // namespace

XObserver::XObserver(const char *name) : m_name(name)
{
    m_display = XOpenDisplay(nullptr);
    if (!m_display)
        fail("cannot open the display");
    int damageError = 0;
    if (!XDamageQueryExtension(m_display, &m_damageEvent, &damageError))
        fail("the X server has no DAMAGE extension");
    // Xlib's default handler would end the process on the first such error.
    XSetErrorHandler(ignoreError);
    m_root = DefaultRootWindow(m_display);
    XSelectInput(m_display, m_root, SubstructureNotifyMask);
    // The selection is in force before the program can create anything.
    XSync(m_display, False);
}

XObserver::~XObserver()
{
    stop();
    XCloseDisplay(m_display);
}

void XObserver::start(char *const *command)
{
    m_startNs = monotonicNs();
    m_child = fork();
    if (m_child == 0) {
        // Only the child's copy of the descriptor is closed: XCloseDisplay would send requests
        // over the connection shared with the parent.
        close(ConnectionNumber(m_display));
        execvp(command[0], command);
        // Reached only when exec failed; _exit leaves the parent's copied stdio buffers and exit
        // handlers alone.
        _exit(127);
    }
    if (m_child < 0) {
        m_child = 0;
        fail("cannot fork");
    }
}

void XObserver::stop()
{
    if (m_child > 0) {
        // SIGKILL cannot be caught, so the wait that reaps the child ends. Zeroing m_child then
        // makes a second stop() do nothing.
        kill(m_child, SIGKILL);
        waitpid(m_child, nullptr, 0);
        m_child = 0;
    }
}

void XObserver::fail(const std::string &what)
{
    std::fprintf(stderr, "%s: %s\n", m_name.c_str(), what.c_str());
    // std::exit does not destroy the caller's local objects, so the child is ended here and not
    // left to the destructor.
    stop();
    std::exit(1);
}

Frame XObserver::waitFrame(long long after, bool overrideRedirect, long long timeoutNs)
{
    Frame found;
    // The test runs before any event is read, so a frame already recorded returns at once. With
    // after = 3, a window whose last map was number 4 counts, one numbered 3 does not.
    pump(timeoutNs, [&] {
        for (const auto &[window, w] : m_windows) {
            if (w.mapped && w.mappedSeq > after && w.frame.frameNs && w.overrideRedirect == overrideRedirect) {
                found = w.frame;
                return true;
            }
        }
        return false;
    });
    if (found.window == None)
        fail("no window came up in time");
    return found;
}

void XObserver::waitUnmapped(Window window, long long timeoutNs)
{
    // A destroyed window has left the map and counts as unmapped. Running out of time returns as
    // well, without failing.
    pump(timeoutNs, [&] {
        const auto it = m_windows.find(window);
        return it == m_windows.end() || !it->second.mapped;
    });
}

Window XObserver::current()
{
    Window newest = None;
    long long seq = 0;
    for (const auto &[window, w] : m_windows) {
        if (w.mapped && !w.overrideRedirect && w.mappedSeq > seq) {
            newest = window;
            seq = w.mappedSeq;
        }
    }
    if (newest == None)
        fail("the program has no window on screen");
    return newest;
}

void XObserver::pump(long long forNs, const std::function<bool()> &done, bool mustLive)
{
    const long long deadline = monotonicNs() + forNs;
    while (!done()) {
        if (!XPending(m_display)) {
            // Whole milliseconds: less than one left counts as none. A wait of 250 ms with no
            // events polls for about 100, 100 and 50 ms.
            const long long left = (deadline - monotonicNs()) / 1000000;
            if (left <= 0)
                return;
            // Wakes now and then to notice a program that ended.
            pollfd p{ConnectionNumber(m_display), POLLIN, 0};
            const int ready = poll(&p, 1, int(left < 100 ? left : 100));
            if (ready < 0 && errno != EINTR)
                fail("poll failed");
            if (ready <= 0) {
                // WNOHANG returns the pid only once the child has ended, and reaps it; m_child is
                // cleared first so that stop() does not signal a pid no longer ours.
                if (mustLive && m_child > 0 && waitpid(m_child, nullptr, WNOHANG) == m_child) {
                    m_child = 0;
                    fail("the program ended");
                }
                continue;
            }
        }
        XEvent event;
        XNextEvent(m_display, &event);
        handle(event, monotonicNs());
    }
}

void XObserver::handle(const XEvent &event, long long now)
{
    if (event.type == CreateNotify) {
        const XCreateWindowEvent &e = event.xcreatewindow;
        if (e.parent != m_root)
            return;
        // The window's own watch goes on reporting after a window manager has moved it under a
        // frame, where the root's no longer does.
        XSelectInput(m_display, e.window, StructureNotifyMask);
        Watched &w = m_windows[e.window];
        w.overrideRedirect = e.override_redirect;
        w.frame.window = e.window;
        XDamageCreate(m_display, e.window, XDamageReportNonEmpty);
    } else if (event.type == MapNotify) {
        // The same map comes twice, to the root's watch and the window's.
        const auto it = m_windows.find(event.xmap.window);
        // The pid is read at the map, as a property can only be set after creation. A window that
        // fails the test stays unmapped here, so waitFrame() and current() pass over it.
        if (it == m_windows.end() || it->second.mapped
            || !(it->second.overrideRedirect || ownedBy(m_display, event.xmap.window, m_child)))
            return;
        it->second.mapped = true;
        // Counting starts at 1, which keeps 0 for never mapped. A window mapped again gets a new
        // number and, below, an empty frame time.
        it->second.mappedSeq = ++m_seq;
        it->second.frame.mappedNs = now;
        it->second.frame.frameNs = 0;
    } else if (event.type == UnmapNotify) {
        if (const auto it = m_windows.find(event.xunmap.window); it != m_windows.end())
            it->second.mapped = false;
    } else if (event.type == DestroyNotify) {
        m_windows.erase(event.xdestroywindow.window);
    } else if (event.type == m_damageEvent + XDamageNotify) {
        const auto &e = reinterpret_cast<const XDamageNotifyEvent &>(event);
        if (const auto it = m_windows.find(e.drawable);
            it != m_windows.end() && it->second.mapped && !it->second.frame.frameNs)
            it->second.frame.frameNs = now;
        // XDamageReportNonEmpty reports only when the damage goes from empty to non-empty. Without
        // emptying it here, drawing before the map would silence the report of the first frame.
        XDamageSubtract(m_display, e.damage, None, None);
    }
}

} // namespace Bench
