// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/forms.h"
#include "ui_Unit5.h"

namespace Unit5 {
// True until this window's answers are accepted; while true, closing the
// window ends the program.
extern bool ExitOnClose;
}

class TForm4 : public TForm, public Ui::TForm4
{
    Q_OBJECT

public:
    explicit TForm4(QWidget *parent = nullptr);

public slots:
    void Button1Click(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);
};

extern TForm4 *Form4;
