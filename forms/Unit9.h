// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/forms.h"
#include "ui_Unit9.h"

// The character-code table: layout only, no handlers.
class TForm9 : public TForm, public Ui::TForm9
{
    Q_OBJECT

public:
    explicit TForm9(QWidget *parent = nullptr);
};

extern TForm9 *Form9;
