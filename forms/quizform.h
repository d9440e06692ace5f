// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/forms.h"

#include <QStringView>

#include <initializer_list>

class TCheckBox;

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

} // namespace Quiz

// A check-box quiz window. Its definition names FormClose for OnClose; the
// toolkit finds the slot here, in the base class.
class TQuizForm : public TForm
{
    Q_OBJECT

public:
    using TForm::TForm;

    // True until this window's answers are accepted; while true, closing the
    // window ends the program.
    bool ExitOnClose = true;

public slots:
    void FormClose(TObject *Sender, TCloseAction &Action);

protected:
    // The next button: accepts the answers only when every box of the key is
    // in its required state, then clears ExitOnClose, shows next and closes
    // the window; otherwise asks the pupil to think again and changes nothing.
    void gradeCheckBoxes(std::initializer_list<Quiz::Answer> key, TForm *next);
};
