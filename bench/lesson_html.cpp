// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/rtfreader.h"
#include "toolkit/fonts.h"

#include <QFile>
#include <QTextDocument>

// Run by the build: writes a lesson as the HTML that Qt writes for the
// document we read, for the yardstick, which reads it with Qt alone. Its
// fonts are named as the program draws them (the Liberation families), so
// that the yardstick draws the same glyphs, not fontconfig's fallbacks.
// Usage: bench_lesson_html LESSON.rtf OUTPUT.html
int main(int argc, char **argv)
{
    if (argc != 3)
        qFatal("usage: bench_lesson_html LESSON.rtf OUTPUT.html");
    QFile in(QString::fromLocal8Bit(argv[1]));
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot read %s or write %s", argv[1], argv[2]);
    return out.write(rtf::read(in.readAll(), nullptr, Toolkit::designFamily)->toHtml().toUtf8()) > 0 ? 0 : 1;
}
