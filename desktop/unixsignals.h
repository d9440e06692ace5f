// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>

namespace Desktop {

// SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C, the terminal
// closing) are terminate requests. The handler only notes the request and
// writes a byte to a pipe; a thread of its own reads the pipe, asks the
// event loop to terminate, and, given a bound, ends the process with 0 once
// bound has passed, whatever the GUI thread waits on (a display server that
// stopped answering, a thread pool that could not start its threads). A
// signal that the program was started with ignored (nohup) stays ignored.
// No Qt version turns signals into events; this stays.

// The first step of the start: from here on a signal is a request, kept
// until the event loop can serve it. Signals come in pairs and bursts (the
// kernel's SIGHUP and the shell's when a terminal closes), so a repeated one
// is the same request; only one that comes when an earlier one has gone
// unserved for 5 s, the program being stuck beyond its bound, gets the
// signal's default action. With a bound, leaving the event loop arms it too.
// False when the thread could not be started.
bool catchTerminateRequests(std::chrono::milliseconds bound);

// Whether a terminate request has come: an end for want of a display is
// then the end that was asked for, with 0.
bool terminateRequested();

// Once the Qt application exists: the requests are served by terminate, on
// the GUI thread, one made already before the first window shows.
void serveTerminateRequests(std::function<void()> terminate);

} // namespace Desktop
