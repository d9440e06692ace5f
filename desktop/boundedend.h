// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

namespace Desktop {

// From now on the process is gone within bound: should the orderly end not
// have finished by then, the process ends with 0 at once. Closing a window
// waits on the display server (Qt's backing store checks its request), and
// one that has stopped (SIGSTOP, a debugger) would never answer.
// Qt 6.4 waits on the X server without a timeout; a Qt whose teardown does
// not wait on it would let this go.
void endWithin(std::chrono::milliseconds bound);

} // namespace Desktop
