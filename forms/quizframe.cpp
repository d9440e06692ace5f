// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/quizframe.h"

#include "toolkit/application.h"
#include "toolkit/controls.h"

#include <algorithm>

namespace Quiz {

void gradeCheckBoxes(std::initializer_list<Answer> key, bool &exitOnClose, TForm *window, TForm *next)
{
    const bool accepted = std::all_of(key.begin(), key.end(),
                                      [](const Answer &a) { return a.box->Checked() == a.checked; });
    if (!accepted) {
        ShowMessage(retryMessage.toString());
        return;
    }
    ShowMessage(acceptedMessage.toString());
    // Cleared before the close, whose handler would otherwise end the program.
    exitOnClose = false;
    next->Show();
    window->Close();
}

} // namespace Quiz
