// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <functional>
#include <map>
#include <string>

#include <sys/types.h>

namespace Bench {

// What the observer saw of a window, in CLOCK_MONOTONIC nanoseconds.
struct Frame {
    Window window = None;
    long long mappedNs = 0;
    long long frameNs = 0; // the first damage report since its last map
};

// Watches the X server's root window for a program's windows, from before
// the program starts: every new window on the root gets a damage object and
// a watch on its own map at its creation, so that no drawing after its map
// can come before them. A top-level window is the program's when its
// _NET_WM_PID (Qt sets it) is the program's; a window manager's frames do
// not count. An override-redirect window (a drop-down) carries no pid and is
// taken as the program's: the benchmark's X server has no other client.
// Qt puts a window's first frame to the server in one image, so the first
// damage report after the map is the frame.
class XObserver
{
public:
    // Opens DISPLAY; `name` begins every message. Ends the process if there
    // is no display or no DAMAGE extension.
    explicit XObserver(const char *name);
    XObserver(const XObserver &) = delete;
    XObserver &operator=(const XObserver &) = delete;
    ~XObserver();

    // Starts the program, with the time just before its fork.
    void start(char *const *command);
    // Kills the program, if it runs.
    void stop();

    // Reports the failure, ends the program and this process (status 1).
    [[noreturn]] void fail(const std::string &what);

    Display *display() const { return m_display; }
    Window root() const { return m_root; }
    pid_t child() const { return m_child; }
    long long startNs() const { return m_startNs; }
    // The number of the latest map seen.
    long long seq() const { return m_seq; }

    // The first frame of a window of the program mapped after the map
    // numbered `after`: of a top-level window, or of an override-redirect
    // one. Fails if none comes within timeoutNs, or the program ends.
    Frame waitFrame(long long after, bool overrideRedirect, long long timeoutNs);
    void waitUnmapped(Window window, long long timeoutNs);
    // The program's newest top-level window still mapped; fails if none.
    Window current();

    // Reads X events until `done` or forNs passed; a program that ended is
    // a failure unless mustLive is false.
    void pump(long long forNs, const std::function<bool()> &done, bool mustLive = true);

private:
    struct Watched {
        bool overrideRedirect = false;
        bool mapped = false;
        long long mappedSeq = 0; // order of maps, 0: never mapped
        Frame frame;
    };

    void handle(const XEvent &event, long long now);

    std::string m_name;
    Display *m_display = nullptr;
    Window m_root = None;
    int m_damageEvent = 0;
    pid_t m_child = 0;
    long long m_startNs = 0;
    long long m_seq = 0;
    std::map<Window, Watched> m_windows;
};

} // namespace Bench
