// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Unit2.h"

#include "forms/Unit3.h"

// Grades the check boxes of one quiz form and, when every answer matches, moves on to Form3.
TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *parent)
    : TQuizForm(parent)
{
    setupUi(this);
    Loaded();
}

void TForm2::Button1Click(TObject *)
{
    // The ticks must be exactly 2, 3, 5, 7, 10, 13 and 15: one missing or one extra shows the
    // retry message, and this form stays open.
    gradeCheckBoxes(
        {
            {CheckBox1, false},
            {CheckBox2, true},
            {CheckBox3, true},
            {CheckBox4, false},
            {CheckBox5, true},
            {CheckBox6, false},
            {CheckBox7, true},
            {CheckBox8, false},
            {CheckBox9, false},
            {CheckBox10, true},
            {CheckBox11, false},
            {CheckBox12, false},
            {CheckBox13, true},
            {CheckBox14, false},
            {CheckBox15, true},
        },
        Form3);
}
