// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/forms.h"
#include "ui_Unit1.h"

// Declares the form whose slots move on to Form2, open the about box or end the program; its
// controls come from the Ui::TForm1 base.
class TForm1 : public TForm, public Ui::TForm1
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

public slots:
    void Action1Execute(TObject *Sender);
    void Action2Execute(TObject *Sender);
    void FormClick(TObject *Sender);
    void FormKeyPress(TObject *Sender, QChar &Key);
};

extern TForm1 *Form1;
