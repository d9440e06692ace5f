// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace Desktop {

// Turns SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C, the terminal
// closing) into a call of terminate from the event loop: the handler only
// writes the signal's number to a pipe that a socket notifier reads. A signal
// that the program was started with ignored (nohup) stays ignored. Once
// caught, a signal gets its default action back, so that a second one still
// ends a program that is stuck outside its event loop.
// No Qt version turns signals into events; this stays.
void watchTerminationSignals(std::function<void()> terminate);

} // namespace Desktop
