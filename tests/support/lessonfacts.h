// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

// What the lesson is, as the tests, benchmarks and the fuzzer know it:
// answer keys, message texts, window titles, the places of the controls, the
// lessons' labels and what a screen reader reads of them. Written once, in lesson.json beside this file, which
// the Python tests read too; independent of the window definitions, so a
// slip in either shows up as a failure.
namespace LessonFacts {

struct Box {
    QString name;
    QString caption;
    QRect place;
    bool checked; // in the key
};

struct CheckBoxQuiz {
    QString form;
    QString unit;
    QString next;
    QString title;
    int bevel1Height;
    QList<Box> boxes; // in tab order

    QStringList key() const; // the names of the boxes to check
};

// One answer list of the comparison quiz with the label beside it.
struct Comparison {
    QString list;
    QString label;
    QPoint listAt;
    QPoint labelAt;
    QString caption;
    QString word;
};

struct ComparisonQuiz {
    QString form;
    QString unit;
    QString title;
    QStringList words;        // the items of every list, in order
    QList<Comparison> lists;  // in grading order, which is also the tab order
};

struct LessonLabel {
    QString form;
    QString label;
    QRect place;
    QString text; // as a screen reader reads it

    // The width the label lays its lesson out at: one pixel is its inset.
    int textWidth() const { return place.width() - 1; }
};

// A window that is no quiz, by its title.
struct Window {
    QString form;
    QString title;
};

struct Messages {
    QString accepted;
    QString retry;
    QString goodbye;
};

struct Lesson {
    QString caption; // of every message box
    Window intro;
    QString introHint; // the intro's lesson says how to go on
    Window codeTable;
    QString nextButton; // what a screen reader calls the quizzes' '>'
    QString noAnswer;   // what it calls an answer list with nothing chosen
    Messages messages;
    QList<CheckBoxQuiz> checkBoxQuizzes; // in the order the pupil meets them
    ComparisonQuiz comparisonQuiz;
    QList<LessonLabel> lessonLabels;

    const CheckBoxQuiz &quiz(const QString &form) const;
    const LessonLabel &lessonLabel(const QString &form, const QString &label) const;
    QRect labelPlace(const QString &form, const QString &label) const { return lessonLabel(form, label).place; }
};

// Read on first use; a fact file that cannot be read ends the process.
const Lesson &lesson();

} // namespace LessonFacts
