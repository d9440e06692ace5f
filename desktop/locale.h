// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace Desktop {

// Before the Qt application is made: where the environment's character type
// is not UTF-8 (the C or POSIX locale, none set, one not installed), names
// the UTF-8 form of that locale in the variable that decides LC_CTYPE, or
// C.UTF-8 where that form is not installed. Qt 6.8 switches to it by itself,
// but prints four lines on stderr as it does; Qt 6.4 needs nothing, and
// draws and reads the same either way.
void useUtf8CharacterType();

// The codeset of the locale the program was started in ("UTF-8",
// "ANSI_X3.4-1968", "KOI8-R"), as the terminal expects it, whether or not
// useUtf8CharacterType has switched since.
QByteArray startCodeset();

} // namespace Desktop
