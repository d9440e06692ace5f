// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Unit1.h"

#include "forms/Unit2.h"
#include "forms/Unit4.h"
#include "toolkit/application.h"

// Greets with a form that hides itself and shows Form2 on a click or a key press; its two actions
// end the program or open the modal about box.
TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *parent)
    : TForm(parent)
{
    setupUi(this);
    Loaded();
}

void TForm1::Action1Execute(TObject *)
{
    Application->Terminate();
}

void TForm1::Action2Execute(TObject *)
{
    AboutBox->ShowModal();
}

void TForm1::FormClick(TObject *)
{
    Hide();
    Form2->Show();
}

void TForm1::FormKeyPress(TObject *, QChar &)
{
    Hide();
    Form2->Show();
}
