// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessonfacts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace LessonFacts {

namespace {

// The four numbers are x, y, width and height, so the last two are a size and not a corner: [8,
// 16, 100, 20] gives a rectangle whose right() is 107. An element that is absent or no number
// becomes 0.
QRect rect(const QJsonValue &v)
{
    const QJsonArray a = v.toArray();
    return {a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt()};
}

QPoint point(const QJsonValue &v)
{
    const QJsonArray a = v.toArray();
    return {a.at(0).toInt(), a.at(1).toInt()};
}

// Fills a Lesson from the JSON resource built into the binary. Only a failed open or broken syntax
// stops it at once. A key that is absent reads as an empty string, 0, false or an empty array,
// which is why the emptiness test at the end is needed.
Lesson read()
{
    QFile file(QStringLiteral(":/lessonfacts/lesson.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the lesson's facts are missing");
    QJsonParseError error;
    // A document whose top level is not an object still parses without an error and yields an
    // empty object here; the emptiness test catches that.
    const QJsonObject top = QJsonDocument::fromJson(file.readAll(), &error).object();
    if (error.error != QJsonParseError::NoError)
        qFatal("the lesson's facts: %s", qPrintable(error.errorString()));

    Lesson lesson;
    lesson.caption = top[u"caption"].toString();
    const QJsonObject intro = top[u"intro"].toObject();
    lesson.intro = {intro[u"form"].toString(), intro[u"title"].toString()};
    lesson.introHint = intro[u"hint"].toString();
    const QJsonObject table = top[u"codeTable"].toObject();
    lesson.codeTable = {table[u"form"].toString(), table[u"title"].toString()};
    lesson.nextButton = top[u"nextButton"].toString();
    lesson.noAnswer = top[u"noAnswer"].toString();
    const QJsonObject messages = top[u"messages"].toObject();
    lesson.messages = {messages[u"accepted"].toString(), messages[u"retry"].toString(),
                       messages[u"goodbye"].toString()};
    for (const QJsonValue &qv : top[u"checkBoxQuizzes"].toArray()) {
        const QJsonObject q = qv.toObject();
        // The values are matched to the fields by position, and the first four are all strings, so
        // swapping two would still compile. Keep this order in step with the struct.
        CheckBoxQuiz quiz{q[u"form"].toString(), q[u"unit"].toString(), q[u"next"].toString(),
                          q[u"title"].toString(), q[u"bevel1Height"].toInt(), {}};
        // The boxes keep the order of the array, and key() passes that order on.
        for (const QJsonValue &bv : q[u"boxes"].toArray()) {
            const QJsonObject b = bv.toObject();
            quiz.boxes.append({b[u"name"].toString(), b[u"caption"].toString(), rect(b[u"place"]),
                               b[u"checked"].toBool()});
        }
        lesson.checkBoxQuizzes.append(quiz);
    }
    const QJsonObject c = top[u"comparisonQuiz"].toObject();
    lesson.comparisonQuiz = {c[u"form"].toString(), c[u"unit"].toString(), c[u"title"].toString(), {}, {}};
    for (const QJsonValue &w : c[u"words"].toArray())
        lesson.comparisonQuiz.words << w.toString();
    for (const QJsonValue &lv : c[u"lists"].toArray()) {
        const QJsonObject l = lv.toObject();
        lesson.comparisonQuiz.lists.append({l[u"list"].toString(), l[u"label"].toString(), point(l[u"listAt"]),
                                            point(l[u"labelAt"]), l[u"caption"].toString(), l[u"word"].toString()});
    }
    for (const QJsonValue &lv : top[u"lessonLabels"].toArray()) {
        const QJsonObject l = lv.toObject();
        lesson.lessonLabels.append({l[u"form"].toString(), l[u"label"].toString(), rect(l[u"place"]),
                                    l[u"text"].toString()});
    }
    // Stops here, with one message, instead of letting tests compare against empty facts.
    if (lesson.checkBoxQuizzes.isEmpty() || lesson.comparisonQuiz.lists.isEmpty() || lesson.lessonLabels.isEmpty()
        || lesson.intro.title.isEmpty() || lesson.codeTable.title.isEmpty() || lesson.nextButton.isEmpty()
        || lesson.noAnswer.isEmpty())
        qFatal("the lesson's facts are incomplete");
    return lesson;
}

} // namespace

// The names come in the order of boxes: with A and C checked and B not, the key is A, C. With none
// checked it is empty.
QStringList CheckBoxQuiz::key() const
{
    QStringList names;
    for (const Box &b : boxes) {
        if (b.checked)
            names << b.name;
    }
    return names;
}

// The reference points into checkBoxQuizzes, so it holds only while that list is unchanged. An
// unknown form ends the process, since qFatal does not return.
const CheckBoxQuiz &Lesson::quiz(const QString &form) const
{
    for (const CheckBoxQuiz &q : checkBoxQuizzes) {
        if (q.form == form)
            return q;
    }
    qFatal("no check-box quiz %s", qPrintable(form));
}

// Both names must match exactly, letter case included.
const LessonLabel &Lesson::lessonLabel(const QString &form, const QString &label) const
{
    for (const LessonLabel &l : lessonLabels) {
        if (l.form == form && l.label == label)
            return l;
    }
    qFatal("no lesson label %s.%s", qPrintable(form), qPrintable(label));
}

const Lesson &lesson()
{
    // A function's static is initialised once, on the first call, even if several threads arrive
    // together; later calls return the same object.
    static const Lesson facts = read();
    return facts;
}

} // namespace LessonFacts
