// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "forms/quizform.h"
#include "ui_Unit2.h"

class TForm2 : public TQuizForm, public Ui::TForm2
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

public slots:
    void Button1Click(TObject *Sender);
};

extern TForm2 *Form2;
