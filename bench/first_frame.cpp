// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// An X client that times a program's start-up as a pupil sees it: it starts
// the program and watches the root window for the program's top-level window,
// then reports when that window was mapped and when the X server first drew
// into it after the map (XDamage), both in nanoseconds from just before the
// exec. The program is then killed: nothing after its first frame is measured.
//
// Usage: bench_first_frame COMMAND [ARGUMENTS...]   (DISPLAY names the server)
// Prints "mapped_ns N" and "frame_ns N"; exits 1 if the program ended or hung
// first. The program's window is the first one mapped whose _NET_WM_PID is
// the program's (Qt sets it), so a window manager's frames do not count; the
// benchmark runs without one, where nothing but the program draws.

#include "clock.h"
#include "xwindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <map>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Bench::monotonicNs;

// Long enough for a start-up on a busy machine; a program that takes longer hangs.
constexpr long long TimeoutNs = 60'000'000'000LL;

using Bench::ignoreError;
using Bench::ownedBy;

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_first_frame COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_first_frame: cannot open the display\n");
        return 2;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "bench_first_frame: the X server has no DAMAGE extension\n");
        return 2;
    }
    XSetErrorHandler(ignoreError);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    // The selection is in force before the program can create anything.
    XSync(display, False);

    const long long start = monotonicNs();
    const pid_t child = fork();
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    if (child < 0) {
        std::perror("fork");
        return 2;
    }

    // A damage object for every new top-level window, made at its creation,
    // so that no drawing after its map can come before the object exists; its
    // own map is watched too, for a window manager may reparent it first.
    std::map<Window, Damage> damages;
    Window mapped = None;
    long long mappedNs = 0, frameNs = 0;
    bool ended = false;
    while (!frameNs && !ended) {
        if (!XPending(display)) {
            pollfd p{ConnectionNumber(display), POLLIN, 0};
            const long long left = (start + TimeoutNs - monotonicNs()) / 1000000;
            if (left <= 0)
                break;
            // Wakes now and then to notice a program that ended without a window.
            const int ready = poll(&p, 1, int(left < 100 ? left : 100));
            if (ready < 0 && errno != EINTR)
                break;
            if (ready <= 0) {
                ended = waitpid(child, nullptr, WNOHANG) == child;
                continue;
            }
        }
        XEvent event;
        XNextEvent(display, &event);
        const long long now = monotonicNs();
        if (event.type == CreateNotify) {
            const XCreateWindowEvent &e = event.xcreatewindow;
            if (e.parent == root && !e.override_redirect) {
                XSelectInput(display, e.window, StructureNotifyMask);
                damages[e.window] = XDamageCreate(display, e.window, XDamageReportNonEmpty);
            }
        } else if (event.type == MapNotify) {
            const XMapEvent &e = event.xmap;
            if (mapped == None && damages.count(e.window) && ownedBy(display, e.window, child)) {
                mapped = e.window;
                mappedNs = now - start;
            }
        } else if (event.type == damageEvent + XDamageNotify) {
            const auto &e = reinterpret_cast<const XDamageNotifyEvent &>(event);
            if (mapped != None && e.drawable == mapped)
                frameNs = now - start;
            else
                XDamageSubtract(display, e.damage, None, None);
        }
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    if (!frameNs) {
        std::fprintf(stderr, "bench_first_frame: %s %s\n", argv[1],
                     ended ? "ended before its first frame" : "showed no frame in time");
        return 1;
    }
    std::printf("mapped_ns %lld\nframe_ns %lld\n", mappedNs, frameNs);
    return 0;
}
