// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lesson.h"

// The program takes no command line and ignores what it is given.
int main(int, char **)
{
    return lessonMain();
}
