// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Unit9.h"

TForm9 *Form9 = nullptr;

TForm9::TForm9(QWidget *parent)
    : TForm(parent)
{
    setupUi(this);
    Loaded();
}
