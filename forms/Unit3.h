// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "forms/quizform.h"
#include "ui_Unit3.h"

class TForm3 : public TQuizForm, public Ui::TForm3
{
    Q_OBJECT

public:
    explicit TForm3(QWidget *parent = nullptr);

public slots:
    void Button1Click(TObject *Sender);
};

extern TForm3 *Form3;
