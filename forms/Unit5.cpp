// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Unit5.h"

#include "forms/Unit6.h"

// Grades twelve check boxes and, when all match, hands over to Form5, which is declared in
// Unit6.h.
TForm4 *Form4 = nullptr;

TForm4::TForm4(QWidget *parent)
    : TQuizForm(parent)
{
    setupUi(this);
    Loaded();
}

void TForm4::Button1Click(TObject *)
{
    // The box numbers skip 11 to 15. Only 3, 4, 7, 9, 10 and 17 may be ticked, and all six must
    // be.
    gradeCheckBoxes(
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
        Form5);
}
