// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Unit6.h"

#include "forms/Unit9.h"
#include "forms/quizform.h"
#include "toolkit/application.h"
#include "toolkit/messagebox.h"

#include <utility>

// Checks ten true-or-false answers chosen in combo boxes. A wrong one leaves the window open for
// another try; when all match the key, two messages follow and the window closes, which ends the
// program through FormClose.
TForm5 *Form5 = nullptr;

TForm5::TForm5(QWidget *parent)
    : TForm(parent)
{
    setupUi(this);
    Loaded();
}

void TForm5::Button1Click(TObject *)
{
    const std::pair<TComboBox *, QString> key[] = {
        {ComboBox1, QStringLiteral("ИСТИНА")},
        {ComboBox2, QStringLiteral("ЛОЖЬ")},
        {ComboBox3, QStringLiteral("ИСТИНА")},
        {ComboBox4, QStringLiteral("ЛОЖЬ")},
        {ComboBox5, QStringLiteral("ЛОЖЬ")},
        {ComboBox6, QStringLiteral("ЛОЖЬ")},
        {ComboBox7, QStringLiteral("ЛОЖЬ")},
        {ComboBox8, QStringLiteral("ЛОЖЬ")},
        {ComboBox9, QStringLiteral("ЛОЖЬ")},
        {ComboBox10, QStringLiteral("ИСТИНА")},
    };
    for (const auto &[list, word] : key) {
        // The comparison is exact, so an empty text fails too. The first mismatch gives the one
        // message, and later boxes are not read.
        if (list->Text() != word) {
            ShowMessage(Quiz::retryMessage.toString());
            return;
        }
    }
    ShowMessage(Quiz::acceptedMessage.toString());
    ShowMessage(Quiz::goodbyeMessage.toString());
    // FormClose ends the program.
    Close();
}

void TForm5::Button2Click(TObject *)
{
    // Form9 starts null and must be created before this click.
    Form9->ShowModal();
}

void TForm5::FormClose(TObject *, TCloseAction &)
{
    Application->Terminate();
}
