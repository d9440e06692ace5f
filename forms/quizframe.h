// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>

class TCheckBox;
class TForm;

namespace Quiz {

// One entry of a check-box window's answer key.
struct Answer {
    TCheckBox *box;
    bool checked;
};

// The next button of a check-box quiz window: accepts the answers only when
// every box of the key is in its required state, then clears the window's
// exitOnClose, shows next and closes the window; otherwise asks the pupil to
// think again and changes nothing.
void gradeCheckBoxes(std::initializer_list<Answer> key, bool &exitOnClose, TForm *window, TForm *next);

} // namespace Quiz
