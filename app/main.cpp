// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lesson.h"
#include "desktop/boundedend.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    if (const std::optional<int> end = lessonCommandLine(argc, argv))
        return *end;
    lessonInitialize();
    // Once the event loop is left, the end is bounded, whatever the display
    // server does. The tests run lessonMain in their own processes, unbounded.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { Desktop::endWithin(std::chrono::seconds(2)); });
    return lessonMain();
}
