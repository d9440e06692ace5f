// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lesson.h"

int main(int argc, char **argv)
{
    if (const std::optional<int> end = lessonCommandLine(argc, argv))
        return *end;
    // After a terminate request, or once the event loop is left, the process
    // is gone within 2 s, whatever the display server does. The tests run
    // lessonMain in their own processes, unbounded.
    return lessonMain(std::chrono::seconds(2));
}
