// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's start-up: initialise, title, the seven windows in their
// creation order, run; always returns 0, also after an error box.
int lessonMain();
