// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>

struct TProgramIdentity;

// Who the program is: its title, desktop entry, icon and font.
const TProgramIdentity &lessonIdentity();

// The command line, read first: Qt's own options are handed on to the Qt
// application; --help and --version print on stdout and give exit code 0
// (1 when that could not be written), anything else says what is wrong,
// then the usage, on stderr and gives 2. Returns the exit code when the
// program is to end at once.
std::optional<int> lessonCommandLine(int argc, char **argv);

// The Qt application with the program's identity and the desktop's
// adaptations around it; endWithin, if not zero, bounds the end after a
// terminate request or the event loop's end. A later call does nothing.
void lessonInitialize(std::chrono::milliseconds endWithin = {});

// The program's start-up: initialise, the seven windows in their creation
// order, run; always returns 0, also after an error box.
int lessonMain(std::chrono::milliseconds endWithin = {});
