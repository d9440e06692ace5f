// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/quizform.h"

#include "toolkit/application.h"
#include "toolkit/forms.h"
#include "toolkit/messagebox.h"
#include "toolkit/controls.h"

#include <algorithm>

void TQuizForm::FormClose(TObject *, TCloseAction &)
{
    if (ExitOnClose)
        Application->Terminate();
}

void TQuizForm::gradeCheckBoxes(std::initializer_list<Quiz::Answer> key, TForm *next)
{
    const bool accepted = std::all_of(key.begin(), key.end(),
                                      [](const Quiz::Answer &a) { return a.box->Checked() == a.checked; });
    if (!accepted) {
        ShowMessage(Quiz::retryMessage.toString());
        return;
    }
    ShowMessage(Quiz::acceptedMessage.toString());
    // Cleared before the close, whose handler would otherwise end the program.
    ExitOnClose = false;
    next->Show();
    Close();
}
