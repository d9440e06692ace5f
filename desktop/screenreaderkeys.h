// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Desktop {

// While a screen reader is active, a key that may hand the lesson to
// another window (Return, Enter, a character) acts when it is let go, not
// when it goes down. Orca 48 reads the keyboard from the X server itself,
// apart from the program, and takes each press by asking the program which
// window is active and what has the focus: a window handed over on the
// press is then already active, and Orca moves its point of focus to the
// focused control without a word and takes the control's own focus event
// for no news. Held to the release, the press finds the window it was
// pressed in. Orca 43 has the keys through the program, before it, and
// needs none of this. Idempotent.
void actOnKeyRelease();

} // namespace Desktop
