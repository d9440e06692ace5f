// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace Desktop {

// Turns SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C, the terminal
// closing) into a call of terminate from the event loop: the handler only
// writes the signal's number to a pipe that a socket notifier reads. A signal
// that the program was started with ignored (nohup) stays ignored.
// No Qt version turns signals into events; this stays.

// The first step of the start: from here on a signal is a request, kept in
// the pipe until the event loop can serve it. Signals come in pairs and
// bursts (the kernel's SIGHUP and the shell's when a terminal closes), so a
// repeated one is the same request; only one that comes when an earlier
// one has gone unserved for a few seconds, the program being stuck, gets
// the signal's default action.
void catchTerminationSignals();

// Once the Qt application exists: the requests are served by terminate.
void watchTerminationSignals(std::function<void()> terminate);

// Serves the requests already made, at once: a signal that came during the
// start is served before the first window shows.
void serveTerminationSignals();

} // namespace Desktop
