// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace Desktop {

// Everything the program says on stderr, each a line of its own.
enum class Line {
    NoDisplay,
    NoPlatform,
    PlatformFailed,
    LostDisplay,
    SilentSessionBus,
    SilentAccessibilityLauncher,
    SilentAccessibilityBus,
    SilentAccessibilityRegistry,
    MissingFonts,
    TooFewDescriptors,
    NoThread,
    NoSuchVisual,
    UnknownOption,
    UnexpectedArgument,
    ValueAfterEquals,
    WrongOption,
    NotWritten,
};

// The first step of all: the program's name, which starts each of its
// lines, and the codeset of the locale it was started in, which its lines
// are written in, also after Qt switches the process to UTF-8. A standard
// descriptor that is closed is opened on /dev/null, so that no connection
// takes its number; writing to it then fails as it would have. Later calls
// do nothing.
void startOutput(const QString &program);

// Says line on stderr as "program: Russian (English)", %1, %2 in either
// replaced by arguments, each cut to about 200 bytes.
void say(Line line, const QStringList &arguments = {});

// Writes text as it is (the help, the version, the usage); false, the
// reason said on stderr, when it could not be written whole.
enum class Stream { Out = 1, Err = 2 };
bool print(Stream stream, const QString &text);

// An argument of the command line, read in the codeset of the locale the
// program was started in.
QString fromTerminal(const char *argument);

} // namespace Desktop
