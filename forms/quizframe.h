// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

#include <initializer_list>

class TCheckBox;
class TForm;

namespace Quiz {

// What the quizzes tell the pupil, in the message box: the answers are
// accepted, they are not, and the lesson is over.
inline constexpr QStringView acceptedMessage = u"Молодец. Вы справились с заданием.";
inline constexpr QStringView retryMessage = u"Подумайте еше.";
inline constexpr QStringView goodbyeMessage = u"Программа закончена. До свидания.";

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
