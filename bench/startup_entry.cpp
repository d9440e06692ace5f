// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "probe.h"

#include "app/lesson.h"
#include "forms/Unit1.h"
#include "toolkit/application.h"

#include <QApplication>

// The program's own start-up (lessonMain), watched from outside: the event
// filter is the benchmark's, the program is unchanged.
int main(int argc, char **argv)
{
    const Bench::Mode mode = Bench::modeOf(argc, argv);
    // As the program's first step does; lessonMain's own call is then a no-op.
    lessonInitialize();
    Bench::FirstPaint probe([] { return static_cast<QObject *>(Form1); }, mode);
    qApp->installEventFilter(&probe);
    return lessonMain();
}
