// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <functional>

// What the desktop needs beyond Qt, in the two steps of the program's start.
namespace Desktop {

// Before the Qt application is made: first SIGTERM, SIGINT and SIGHUP are
// caught, to be served once the event loop runs; then a session bus that
// does not answer is forgone, and so is the screen-reader bridge when a
// daemon of the accessibility bus does not; the window-system platform
// chosen, fontconfig given the design fonts' folder. program names the
// program in what it says on stderr.
void prepare(const QByteArray &program);

// Once the Qt application is made: SIGTERM, SIGINT and SIGHUP call terminate
// from the event loop, the toolkit's controls are given their accessible
// interfaces, and on X11 the windows learn of the window manager.
void attach(std::function<void()> terminate);

// Just before the first window shows: a signal caught during the start
// calls terminate now, so that no window comes up after it.
void serveEarlySignals();

} // namespace Desktop
