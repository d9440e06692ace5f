// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Unit5.h"

#include "forms/Unit6.h"
#include "forms/quizframe.h"
#include "toolkit/application.h"

bool Unit5::ExitOnClose = true;
TForm4 *Form4 = nullptr;

TForm4::TForm4(QWidget *parent)
    : TForm(parent)
{
    setupUi(this);
    Loaded();
}

void TForm4::FormClose(TObject *, TCloseAction &)
{
    if (Unit5::ExitOnClose)
        Application->Terminate();
}

void TForm4::Button1Click(TObject *)
{
    Quiz::gradeCheckBoxes(
        {
            {CheckBox1, false},
            {CheckBox2, false},
            {CheckBox3, true},
            {CheckBox4, true},
            {CheckBox9, true},
            {CheckBox5, false},
            {CheckBox6, false},
            {CheckBox7, true},
            {CheckBox8, false},
            {CheckBox10, true},
            {CheckBox16, false},
            {CheckBox17, true},
        },
        Unit5::ExitOnClose, this, Form5);
}
