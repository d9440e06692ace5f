// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/forms.h"
#include "ui_Unit2.h"

namespace Unit2 {
// True until this window's answers are accepted; while true, closing the
// window ends the program.
extern bool ExitOnClose;
}

class TForm2 : public TForm, public Ui::TForm2
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

public slots:
    void Button1Click(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);
};

extern TForm2 *Form2;
