// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

// What the desktop needs beyond Qt, in the two steps of the program's start.
namespace Desktop {

struct Start {
    QString program;         // the name that starts each line the program says
    bool platformGiven = false; // Qt's -platform, -display and -visual as given
    QByteArray platform;
    QByteArray display;
    QByteArray visual;
    bool geometryGiven = false; // -qwindowgeometry or -geometry
    // How soon after a terminate request, or the event loop's end, the
    // process is gone whatever it waits on; zero leaves the end unbounded.
    std::chrono::milliseconds endWithin{0};
};

// Before the Qt application is made: the program's lines are started, SIGTERM,
// SIGINT and SIGHUP caught, the descriptor limit raised; a display server that
// does not answer is not tried (the one line "no display", exit 1, where
// there is no other); a session bus that does not answer is forgone, and so is
// the screen-reader bridge when a daemon of the accessibility bus does not; the
// window-system platform chosen, fontconfig given the design fonts' folder,
// and what Qt says while it opens the display held back.
void prepare(const Start &start);

// Once the Qt application is made: what Qt said while opening the display is
// passed on, a -visual the screen lacks ends the program, terminate serves the
// terminate requests, and on X11 the windows learn of the window manager.
void attach(std::function<void()> terminate);

} // namespace Desktop
