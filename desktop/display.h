// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace Desktop {

// Whether a display server answers: the X server named by display (as
// DISPLAY is written) answers the opening of its protocol, or the Wayland
// compositor of WAYLAND_DISPLAY its first round trip, within 2 s. Qt waits
// for either without a bound, and one that accepts connections and never
// answers (a stopped server, a TCP display whose host has gone) would hold
// the program with no window and no line.
// Qt 6.4 and 6.8 connect without a timeout; a Qt whose connection is
// bounded would let these go.
enum class Display { Answers, Silent, NotThere };
Display xDisplayAnswers(const QByteArray &display);
Display waylandDisplayAnswers(const QByteArray &waylandDisplay);

// Before the Qt application is made: what Qt says while it opens the display
// is held back. When no platform opens, Qt ends the process with a fatal
// message (an abort and a core dump); the program says in one line why
// instead (no display, or a platform Qt cannot load), and ends with 1 (0
// after a terminate request). platforms: what Qt is asked to try.
void holdDisplayMessages(const QByteArray &platforms);

// Once the Qt application is made: what was held is passed on as it would
// have been, less what the failed attempts of a platform list said; from
// then on, a broken display connection is said in one line and the process
// ends with 1 at once (Qt's exit(1) would wait on the broken connection in
// its teardown).
void passOnDisplayMessages();

// Where Qt's -visual names no visual of the screen, the first window would
// crash in Qt (6.4, 6.8): says so and ends with 2. visual is the value as
// it was given; empty does nothing.
void checkVisual(const QByteArray &visual);

} // namespace Desktop
