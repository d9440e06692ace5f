// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct TProgramIdentity;

// Who the program is: its title, desktop entry, icon and font.
const TProgramIdentity &lessonIdentity();

// The Qt application with the program's identity and the desktop's
// adaptations around it. A later call does nothing.
void lessonInitialize();

// The program's start-up: initialise, the seven windows in their creation
// order, run; always returns 0, also after an error box.
int lessonMain();
