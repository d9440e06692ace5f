// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Unit3.h"

#include "forms/Unit5.h"

// Grades eighteen check boxes against a fixed key and opens Form4 once all of them match.
TForm3 *Form3 = nullptr;

TForm3::TForm3(QWidget *parent)
    : TQuizForm(parent)
{
    setupUi(this);
    Loaded();
}

void TForm3::Button1Click(TObject *)
{
    // Every pair has to hold, so their order, with CheckBox9 before CheckBox5, does not change the
    // result. Ten boxes must be ticked and eight left clear: ticking CheckBox3 as well fails the
    // whole form.
    gradeCheckBoxes(
        {
            {CheckBox1, true},
            {CheckBox2, true},
            {CheckBox3, false},
            {CheckBox4, true},
            {CheckBox9, true},
            {CheckBox5, true},
            {CheckBox6, false},
            {CheckBox7, false},
            {CheckBox8, true},
            {CheckBox10, true},
            {CheckBox11, false},
            {CheckBox12, true},
            {CheckBox13, false},
            {CheckBox14, false},
            {CheckBox15, true},
            {CheckBox16, false},
            {CheckBox17, false},
            {CheckBox18, true},
        },
        Form4);
}
