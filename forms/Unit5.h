// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "forms/quizform.h"
#include "ui_Unit5.h"

class TForm4 : public TQuizForm, public Ui::TForm4
{
    Q_OBJECT

public:
    explicit TForm4(QWidget *parent = nullptr);

public slots:
    void Button1Click(TObject *Sender);
};

extern TForm4 *Form4;
