// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/forms.h"
#include "ui_Unit6.h"

// Declares the quiz's last form; it derives from TForm, not TQuizForm, and so brings its own
// FormClose, which ends the program unconditionally.
class TForm5 : public TForm, public Ui::TForm5
{
    Q_OBJECT

public:
    explicit TForm5(QWidget *parent = nullptr);

public slots:
    void Button1Click(TObject *Sender);
    void Button2Click(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);
};

extern TForm5 *Form5;
