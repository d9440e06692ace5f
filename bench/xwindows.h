// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <sys/types.h>

// What the X observers share about the windows they watch.
namespace Bench {

// A window may be gone, or input-only, by the time its damage object is asked
// for: such a window is no frame, and its error no failure.
inline int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

// Whether the window's _NET_WM_PID (Qt sets it) is pid's.
inline bool ownedBy(Display *display, Window window, pid_t pid)
{
    static const Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    bool owned = false;
    if (XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success
        && data && format == 32 && count == 1)
        owned = pid_t(*reinterpret_cast<unsigned long *>(data)) == pid;
    if (data)
        XFree(data);
    return owned;
}

} // namespace Bench
