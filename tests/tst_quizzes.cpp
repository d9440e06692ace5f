// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessonfacts.h"
#include "lessonrun.h"
#include "pupilactions.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit5.h"
#include "forms/Unit6.h"
#include "forms/Unit9.h"
#include "toolkit/application.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using LessonFacts::Box;
using LessonFacts::CheckBoxQuiz;
using LessonFacts::Comparison;

// The accessors below hand out references into this one object, so expected texts and quiz keys
// are read from the same place by the data functions and the tests.
const LessonFacts::Lesson &facts()
{
    return LessonFacts::lesson();
}

const QString &acceptance()
{
    return facts().messages.accepted;
}

const QString &retry()
{
    return facts().messages.retry;
}

const QString &goodbye()
{
    return facts().messages.goodbye;
}

const QList<CheckBoxQuiz> &checkBoxQuizzes()
{
    return facts().checkBoxQuizzes;
}

const QList<Comparison> &comparisons()
{
    return facts().comparisonQuiz.lists;
}

// Clicks each named box once.
void mark(TForm *window, const QStringList &names)
{
    // A click toggles, so a name listed twice would end up as it began. The QTest macros leave
    // just this function when they fail, which is why callers wrap the call in CHECKED.
    for (const QString &name : names) {
        auto box = control<TCheckBox>(window, name);
        QVERIFY2(box, qPrintable(name));
        const bool before = box->Checked();
        clickBox(box);
        QCOMPARE(box->Checked(), !before);
    }
}

// Clicks every box that is not in its required state.
void correct(TForm *window, const QList<Box> &boxes)
{
    // Works from any starting state, because a box that is already right is not clicked; clicking
    // it would undo it.
    for (const Box &b : boxes) {
        auto box = control<TCheckBox>(window, b.name);
        QVERIFY2(box, qPrintable(b.name));
        if (box->Checked() != b.checked)
            clickBox(box);
        QCOMPARE(box->Checked(), b.checked);
    }
}

// The click returns only when the code table has been closed again, so whenModal() has to be
// called first with something that closes it.
void pressCodes()
{
    QTest::mouseClick(Form5->Button2, Qt::LeftButton);
}

// Takes the program from the intro to the quiz window target, passing every
// window before it with its right answers. Needs a MessageAnswerer.
void reach(const QString &target)
{
    // The target is looked for before a window is answered, so it is left on screen untouched. For
    // the second quiz in the list, the first is corrected and accepted, and the loop returns on
    // the second. If no check box quiz has the name, all of them are passed and the comparison
    // window is up.
    QTest::mouseClick(Form1->RTFLabel1, Qt::LeftButton);
    QTRY_VERIFY(Form2->isVisible());
    for (const CheckBoxQuiz &q : checkBoxQuizzes()) {
        if (q.form == target)
            return;
        TForm *window = form(q.form);
        CHECKED(correct(window, q.boxes));
        CHECKED(pressNext(window));
        // The hand-over need not be finished when pressNext() returns, so the next window is
        // waited for; the old one must be gone by then.
        QTRY_VERIFY(form(q.next)->isVisible());
        QVERIFY(!window->isVisible());
    }
    // A misspelt name also gets this far, and fails here.
    QCOMPARE(target, u"Form5"_s);
}

// Every name other than Form2 and Form3 falls through to Form4, so call it for the check box
// windows alone.
bool exitOnCloseOf(const QString &form)
{
    if (form == u"Form2")
        return Form2->ExitOnClose;
    if (form == u"Form3")
        return Form3->ExitOnClose;
    return Form4->ExitOnClose;
}

using Answers = QList<std::pair<QString, QString>>;

// The order is that of comparisons(), and comparisonGrading_data() depends on it when it removes
// or changes answers by position.
Answers rightAnswers()
{
    Answers answers;
    for (const Comparison &c : comparisons())
        answers.append({c.list, c.word});
    return answers;
}

// Lists that are not named keep their text, so a partial set of answers leaves the rest
// unanswered. The order counts too: the list chosen last keeps the focus, which wheelOverList()
// relies on.
void answer(const Answers &answers)
{
    for (const auto &[name, word] : answers) {
        auto list = control<TComboBox>(Form5, name);
        QVERIFY2(list, qPrintable(name));
        // A list that already shows the word is not opened, so it does not take the focus either.
        if (list->Text() != word)
            CHECKED(choose(list, word));
        QCOMPARE(list->Text(), word);
    }
}

// Entry i belongs to comparisons().at(i), so two snapshots can be compared whole or list by list.
QStringList listTexts()
{
    QStringList texts;
    for (const Comparison &c : comparisons())
        texts << control<TComboBox>(Form5, c.list)->Text();
    return texts;
}

// What the pupil could see when each message box came up.
class MessageWitness : public QObject
{
public:
    // Copied at the moment of showing, since the windows and the terminated flag may have changed
    // by the time the test looks.
    struct Sighting {
        QString text;
        QStringList visible;
        bool terminated;
    };

    // A filter on the application object sees the events of every widget, so boxes created later
    // by the program need no hooking up. It needs a living application, hence its place inside the
    // lesson scripts.
    MessageWitness() { qApp->installEventFilter(this); }
    ~MessageWitness() override { qApp->removeEventFilter(this); }

    // Oldest first; the tests read the last one, after reach() has added those of the windows it
    // passed.
    QList<Sighting> sightings;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter runs before the box handles its own Show event, so the record is made before
        // anyone can answer the message. Returning false afterwards lets the event go on as usual.
        if (event->type() == QEvent::Show) {
            if (auto box = qobject_cast<QMessageBox *>(watched))
                sightings.append({box->text(), visibleForms(), Application->Terminated()});
        }
        return false;
    }
};

// The pixels of the label's top row that have the colour of the lowered
// frame's upper line.
int frameLinePixelsOver(QWidget *label, TBevel *frame)
{
    // The parent is grabbed and not the label, because the question is which of two overlapping
    // siblings is painted on top. Widget coordinates serve as image coordinates, which holds at a
    // device pixel ratio of 1.
    const QImage client = label->parentWidget()->grab().toImage();
    const QRgb line = frame->palette().color(QPalette::Dark).rgb();
    int count = 0;
    for (int x = label->x(); x < label->x() + label->width(); ++x) {
        if (client.pixel(x, label->y()) == line)
            ++count;
    }
    return count;
}

// A raised bevel has the light colour along its top edge, a lowered one the
// shadow's.
bool litFromAbove(TBevel *bevel)
{
    // The middle of the top edge is sampled to keep clear of the corners, where the light and dark
    // edges meet. False means any colour other than the light one.
    const QImage image = bevel->grab().toImage();
    return image.pixel(image.width() / 2, 0) == bevel->palette().color(QPalette::Light).rgb();
}

// A window of the lesson as its definition builds it, not the program's own.
TForm *newForm(const QString &name)
{
    // The caller owns the new window. A name outside Form2 to Form5 gives null, which the caller
    // has to check.
    if (name == u"Form2")
        return new TForm2;
    if (name == u"Form3")
        return new TForm3;
    if (name == u"Form4")
        return new TForm4;
    if (name == u"Form5")
        return new TForm5;
    return nullptr;
}

// Sees whether anything in window is painted while the window is hidden.
class HiddenPaintWatch : public QObject
{
public:
    // The watched window is not owned and must outlive the watch, because each paint event in the
    // program asks it whether it is visible.
    explicit HiddenPaintWatch(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    ~HiddenPaintWatch() override { qApp->removeEventFilter(this); }

    // Once set it stays set, so a test can wait for it with QTRY_VERIFY and not miss a short burst
    // of painting.
    bool paintedHidden = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Child widgets get paint events of their own, so the receiver's top-level window is
        // compared and not the receiver itself.
        if (event->type() == QEvent::Paint && !m_window->isVisible()) {
            auto widget = qobject_cast<QWidget *>(watched);
            paintedHidden = paintedHidden || (widget && widget->window() == m_window);
        }
        return false;
    }

private:
    QWidget *m_window;
};

// What the window's first frame puts on the screen.
QImage firstFrame(TForm *window)
{
    // Returns a null image if the window is never exposed. The picture is taken from the screen,
    // since QWidget::grab() would render the widgets afresh and hide any difference in what was
    // really shown.
    window->Show();
    if (!QTest::qWaitForWindowExposed(window))
        return {};
    // Delivers updates still waiting in the queue, so that the grab does not catch a half-finished
    // frame.
    QCoreApplication::sendPostedEvents();
    const QImage frame = window->screen()->grabWindow(window->winId()).toImage();
    // Hidden again so that the next window to be photographed is not covered by this one.
    window->Hide();
    return frame;
}

} // namespace

// Each test hands a script to runLesson() and judges the program's result after it. The windows
// and the application are used inside the script alone. A failing macro there leaves just the
// lambda, so the tests that go on to compare the exit code first ask whether the test has already
// failed. Most scripts use reach() to get to a window, with a MessageAnswerer alive to dismiss the
// messages on the way.
class tst_Quizzes : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void checkBoxWindow_data();
    void checkBoxWindow();
    void comparisonWindow();
    void codeTableWindow();
    void promptAndFrame_data();
    void promptAndFrame();

    void checkBoxGrading_data();
    void checkBoxGrading();
    void comparisonGrading_data();
    void comparisonGrading();
    void wheelOverList_data();
    void wheelOverList();
    void dropDownBesideField_data();
    void dropDownBesideField();
    void closingEndsProgram_data();
    void closingEndsProgram();
    void codeTable();
    void wholeLesson();
    void popupsDrawn();
    void preparedWindowDrawsTheSame_data();
    void preparedWindowDrawsTheSame();
};

// The pattern holds only for the running test function, so it is set before each one. It matches
// every message except those beginning with the words in the lookahead.
void tst_Quizzes::init()
{
    // Any warning fails, except the offscreen platform's notes on what it
    // cannot do for Qt's own popups (a list's popup raises itself).
    QTest::failOnWarning(QRegularExpression(u"^(?!This plugin does not support )"_s));
}

void tst_Quizzes::checkBoxWindow_data()
{
    QTest::addColumn<QString>("form");
    for (const CheckBoxQuiz &q : checkBoxQuizzes())
        QTest::newRow(qPrintable(q.form)) << q.form;
}

// Looks at the window while it is still hidden, so nothing has been clicked and every box must be
// in its initial state.
void tst_Quizzes::checkBoxWindow()
{
    QFETCH(QString, form);
    const CheckBoxQuiz &q = facts().quiz(form);
    const LessonRun run = runLesson([&] {
        // The fetched variable hides the function of the same name, hence the leading colons.
        TForm *window = ::form(form);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), q.title);
        QVERIFY(!window->isVisible());

        // The frame, from the height of the raised box around the lesson.
        const int top4 = 8 + q.bevel1Height + 7;
        // The panel starts at 8, and 7 pixels separate it from the lower frame, whose bottom stays
        // at 369. With a panel height of 161 the frame would start at 176 and be 193 high, and the
        // button, 8 pixels in at either end, would start at 184 and be 177 high. These are the
        // figures comparisonWindow() expects.
        const struct {
            const char *name;
            const char *className;
            QRect place;
        } frame[] = {
            {"Bevel1", "TBevel", {8, 8, 481, q.bevel1Height}},
            {"RTFLabel1", "TRTFLabel", facts().labelPlace(form, u"RTFLabel1"_s)},
            {"Bevel4", "TBevel", {9, top4, 448, 369 - top4}},
            {"Button1", "TButton", {464, top4 + 8, 25, 369 - top4 - 16}},
        };
        for (const auto &c : frame) {
            QWidget *w = control<QWidget>(window, c.name);
            QVERIFY2(w, c.name);
            // The name in the meta-object is that of the exact class, so a subclass or a plain Qt
            // widget in its place fails.
            QCOMPARE(w->metaObject()->className(), c.className);
            QCOMPARE(w->geometry(), c.place);
        }
        QVERIFY(litFromAbove(control<TBevel>(window, "Bevel1"))); // raised
        QVERIFY(!litFromAbove(control<TBevel>(window, "Bevel4"))); // lowered
        QVERIFY(control<TRTFLabel>(window, "RTFLabel1")->document());

        // Fetched as a plain QWidget so that the class name can be compared before the cast below
        // relies on it.
        auto prompt = control<QWidget>(window, "Label8");
        QCOMPARE(prompt->metaObject()->className(), "TLabel");
        QCOMPARE(static_cast<TLabel *>(prompt)->Caption(), u"Отметьте правильные варианты"_s);
        QCOMPARE(prompt->pos(), QPoint(16, top4));
        QCOMPARE(prompt->height(), 16);
        QCOMPARE(prompt->font().pixelSize(), 13);
        QCOMPARE(prompt->palette().color(QPalette::WindowText), QColor(0, 0, 128));

        auto next = control<TButton>(window, "Button1");
        QCOMPARE(next->text(), u">"_s);
        QCOMPARE(next->font().pixelSize(), 19);
        QVERIFY(next->font().bold());
        QCOMPARE(next->toolTip(), u"Дальше"_s);

        // Every box of the window is in the key, in this order of tabbing.
        QCOMPARE(window->findChildren<QCheckBox *>().size(), q.boxes.size());
        // The chain is followed from the Next button: each box must come directly after the one
        // before it, with no other widget between.
        QWidget *previous = next;
        for (const Box &b : q.boxes) {
            QWidget *w = control<QWidget>(window, b.name);
            QVERIFY2(w, qPrintable(b.name));
            QCOMPARE(w->metaObject()->className(), "TCheckBox");
            auto box = static_cast<TCheckBox *>(w);
            QCOMPARE(box->Caption(), b.caption);
            QCOMPARE(box->geometry(), b.place);
            QVERIFY(!box->Checked());
            QVERIFY(!box->isTristate());
            QCOMPARE(previous->nextInFocusChain(), w);
            previous = w;
        }
    });
    // A failure inside the script has been recorded but has not left this function; returning here
    // avoids a second, misleading report about the exit code.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(run.exitCode, 0);
}

// The window is examined as built, without reach(), so its lists are still unopened and
// unanswered.
void tst_Quizzes::comparisonWindow()
{
    const LessonRun run = runLesson([] {
        QCOMPARE(Form5->metaObject()->className(), "TForm5");
        QCOMPARE(Form5->windowTitle(), facts().comparisonQuiz.title);
        QCOMPARE(Form5->Label8->metaObject()->className(), "TLabel");
        QCOMPARE(Form5->Label8->Caption(), u"Укажите правильные ответы"_s);
        QCOMPARE(Form5->Label8->pos(), QPoint(16, 176));
        QCOMPARE(Form5->Bevel1->geometry(), QRect(8, 8, 481, 161));
        QCOMPARE(Form5->Bevel4->geometry(), QRect(9, 176, 448, 193));
        QCOMPARE(Form5->RTFLabel1->geometry(), facts().labelPlace(u"Form5"_s, u"RTFLabel1"_s));
        QCOMPARE(Form5->Button1->geometry(), QRect(464, 184, 25, 177));
        QCOMPARE(Form5->Button1->toolTip(), u"Дальше"_s);

        QCOMPARE(Form5->Button2->metaObject()->className(), "TButton");
        QCOMPARE(Form5->Button2->text(), u"Коды"_s);
        QCOMPARE(Form5->Button2->geometry(), QRect(400, 128, 75, 25));
        QVERIFY(Form5->Button2->toolTip().isEmpty());
        // Drawn over the corner of the lesson panel.
        QCOMPARE(Form5->centralWidget()->childAt(Form5->Button2->geometry().center()), Form5->Button2);

        QCOMPARE(Form5->findChildren<QComboBox *>().size(), comparisons().size());
        QWidget *previous = Form5->Button2;
        // Tabbing goes from Button1 to Button2 and then through the lists in the order of
        // comparisons().
        QCOMPARE(Form5->Button1->nextInFocusChain(), Form5->Button2);
        for (const Comparison &c : comparisons()) {
            QWidget *w = control<QWidget>(Form5, c.list);
            QVERIFY2(w, qPrintable(c.list));
            QCOMPARE(w->metaObject()->className(), "TComboBox");
            auto list = static_cast<TComboBox *>(w);
            QCOMPARE(list->geometry(), QRect(c.listAt, QSize(81, 21)));
            const QStringList &words = facts().comparisonQuiz.words;
            QCOMPARE(list->count(), int(words.size()));
            for (int i = 0; i < words.size(); ++i)
                QCOMPARE(list->itemText(i), words.at(i));
            QVERIFY(!list->isEditable());
            // No word is preselected; an untouched list therefore counts as unanswered, which the
            // grading rows with missing answers depend on.
            QCOMPARE(list->currentIndex(), -1);
            QVERIFY(list->Text().isEmpty());
            // Its drop-down is built when first wanted, not with the window.
            QVERIFY(!list->findChild<QAbstractItemView *>());
            QCOMPARE(previous->nextInFocusChain(), w);
            previous = w;

            QWidget *l = control<QWidget>(Form5, c.label);
            QVERIFY2(l, qPrintable(c.label));
            QCOMPARE(l->metaObject()->className(), "TLabel");
            auto label = static_cast<TLabel *>(l);
            QCOMPARE(label->Caption(), c.caption);
            QCOMPARE(label->pos(), c.labelAt);
            // A 16 pixel label beside a 21 pixel list, set 3 pixels lower, leaves 3 pixels above
            // it and 2 below.
            QCOMPARE(label->y(), list->y() + 3);
            QCOMPARE(label->height(), 16);
            QCOMPARE(label->font().pixelSize(), 13);
            // The buddy ties each caption to its own list, so a pair of swapped labels is noticed.
            QCOMPARE(label->buddy(), list);
        }
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(run.exitCode, 0);
}

void tst_Quizzes::codeTableWindow()
{
    const LessonRun run = runLesson([] {
        QCOMPARE(Form9->metaObject()->className(), "TForm9");
        QCOMPARE(Form9->windowTitle(), facts().codeTable.title);
        QCOMPARE(Form9->centralWidget()->size(), QSize(146, 213));
        // The four columns run 4 pixels past the client area and are cut off there.
        const QList<QWidget *> children = Form9->centralWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        // Direct children alone are counted, so the test notices an added widget but not the inner
        // parts of a label.
        QCOMPARE(children.size(), 5);
        for (int i = 0; i < 5; ++i) {
            const QString name = u"RTFLabel%1"_s.arg(i + 1);
            QWidget *w = control<QWidget>(Form9, name);
            QVERIFY2(w, qPrintable(name));
            QCOMPARE(w->metaObject()->className(), "TRTFLabel");
            QCOMPARE(w->geometry(), facts().labelPlace(u"Form9"_s, name));
            QVERIFY(w->toolTip().isEmpty());
            QVERIFY(static_cast<TRTFLabel *>(w)->document());
            // The intro's label reacts to a click; these must have no handler.
            QVERIFY(!static_cast<TRTFLabel *>(w)->OnClick);
        }
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(run.exitCode, 0);
}

// Form2 is the one window in which the frame's line runs across the prompt; the rows fix that
// difference between the windows.
void tst_Quizzes::promptAndFrame_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("lineOverPrompt");
    QTest::newRow("Form2: frame created after the prompt") << u"Form2"_s << true;
    QTest::newRow("Form3: the prompt covers the frame") << u"Form3"_s << false;
    QTest::newRow("Form4: the prompt covers the frame") << u"Form4"_s << false;
    QTest::newRow("Form5: the prompt covers the frame") << u"Form5"_s << false;
}

// Which widget is on top shows only in the painted result, so the window is reached and exposed
// before it is grabbed.
void tst_Quizzes::promptAndFrame()
{
    QFETCH(QString, form);
    QFETCH(bool, lineOverPrompt);
    const LessonRun run = runLesson([&] {
        MessageAnswerer answerer;
        CHECKED(reach(form));
        TForm *window = ::form(form);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto prompt = control<TLabel>(window, "Label8");
        auto frame = control<TBevel>(window, "Bevel4");
        // With equal tops the frame's upper line falls on the label's top row, the row that
        // frameLinePixelsOver() counts.
        QCOMPARE(prompt->y(), frame->y());
        const int crossed = frameLinePixelsOver(prompt, frame);
        // All or nothing: the line crosses the prompt's full width or none of it, and a partly
        // covered line fails both kinds of row.
        QCOMPARE(crossed, lineOverPrompt ? prompt->width() : 0);
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(run.exitCode, 0);
}

void tst_Quizzes::checkBoxGrading_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<bool>("accepted");

    // The key is the list of boxes that must be marked. The two helpers below make near misses of
    // it, one box too many or one too few.
    auto keyOf = [](const QString &form) { return facts().quiz(form).key(); };
    auto plus = [&](const QString &form, const char *box) { return keyOf(form) << QString::fromLatin1(box); };
    auto minus = [&](const QString &form, const char *box) {
        QStringList key = keyOf(form);
        // A name that is not in the key removes nothing; the row would then hold the full key, be
        // accepted, and fail against its expected rejection.
        key.removeOne(QString::fromLatin1(box));
        return key;
    };
    // Every quiz gets the two extremes, nothing marked and exactly the key; the rows after the
    // loop each differ from a key by one box.
    for (const CheckBoxQuiz &q : checkBoxQuizzes()) {
        QTest::addRow("%s: all clear", qPrintable(q.form)) << q.form << QStringList() << false;
        QTest::addRow("%s: the key", qPrintable(q.form)) << q.form << keyOf(q.form) << true;
    }
    QTest::newRow("Form2: key plus YU$$") << u"Form2"_s << plus(u"Form2"_s, "CheckBox12") << false;
    QTest::newRow("Form2: key without Q23Ez$") << u"Form2"_s << minus(u"Form2"_s, "CheckBox10") << false;
    QTest::newRow("Form3: key plus two quotes at the start") << u"Form3"_s << plus(u"Form3"_s, "CheckBox17") << false;
    QTest::newRow("Form3: key without six spaces in quotes") << u"Form3"_s << minus(u"Form3"_s, "CheckBox9") << false;
    QTest::newRow("Form3: key without two quotes alone") << u"Form3"_s << minus(u"Form3"_s, "CheckBox5") << false;
    QTest::newRow("Form4: key plus МОДЕМ") << u"Form4"_s << plus(u"Form4"_s, "CheckBox16") << false;
    QTest::newRow("Form4: key without the empty quotes") << u"Form4"_s << minus(u"Form4"_s, "CheckBox4") << false;
}

// A rejected answer is then put right in the same window, so each row ends with an acceptance, and
// the checks after the branch hold for both kinds of row.
void tst_Quizzes::checkBoxGrading()
{
    QFETCH(QString, form);
    QFETCH(QStringList, marked);
    QFETCH(bool, accepted);
    const CheckBoxQuiz &q = facts().quiz(form);
    QStringList expectedTexts;
    const LessonRun run = runLesson([&] {
        // Both objects have to exist before reach(), which already brings up messages for the
        // windows it passes.
        MessageAnswerer answerer;
        MessageWitness witness;
        CHECKED(reach(form));
        TForm *window = ::form(form);
        TForm *next = ::form(q.next);
        // Messages from the windows passed on the way are skipped by this count: if two quizzes
        // came before, it is 2 and mid(2) holds just what this window produced.
        const int before = answerer.texts.size();
        CHECKED(mark(window, marked));
        CHECKED(pressNext(window));
        if (!accepted) {
            QCOMPARE(answerer.texts.mid(before), QStringList{retry()});
            QCOMPARE(visibleForms(), QStringList{form});
            // After a rejection the window is still the current one, and closing it must still end
            // the program.
            QVERIFY(exitOnCloseOf(form));
            for (const Box &b : q.boxes)
                QCOMPARE(control<TCheckBox>(window, b.name)->Checked(), marked.contains(b.name));
            // Put right, the boxes are graded as they now stand.
            CHECKED(correct(window, q.boxes));
            CHECKED(pressNext(window));
            QCOMPARE(answerer.texts.mid(before), (QStringList{retry(), acceptance()}));
        } else {
            QCOMPARE(answerer.texts.mid(before), QStringList{acceptance()});
        }
        // The message came while the window was still up, before the hand-over.
        QCOMPARE(witness.sightings.last().text, acceptance());
        // The sighting was taken when the box came up, so it shows that the next quiz had not yet
        // been opened behind the message.
        QCOMPARE(witness.sightings.last().visible, QStringList{form});
        QTRY_VERIFY(next->isVisible());
        QVERIFY(!window->isVisible());
        QCOMPARE(visibleForms(), QStringList{q.next});
        // The flag must be down once the lesson has moved on, or the departure of this window
        // would end the program.
        QVERIFY(!exitOnCloseOf(form));
        QVERIFY(!Application->Terminated());
        QVERIFY(answerer.allPlain);
        for (const QString &caption : std::as_const(answerer.captions))
            QCOMPARE(caption, facts().caption);
    });
    if (QTest::currentTestFailed())
        return;
    // The script stops in the middle of the lesson, so here the program must not have ended by
    // itself, unlike after the comparison quiz.
    QVERIFY2(!run.ended, "accepting a quiz window must not end the program");
    QCOMPARE(run.exitCode, 0);
}

void tst_Quizzes::comparisonGrading_data()
{
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<Dismiss>("dismiss");

    // Positions follow comparisons(): the last entry is ComboBox10 and index 6 is ComboBox7.
    // Leaving an entry out means that the list is never opened, which is a different case from a
    // wrong word.
    Answers lastEmpty = rightAnswers();
    lastEmpty.removeLast();
    Answers middleEmpty = rightAnswers();
    middleEmpty.removeAt(6);
    Answers lastWrong = rightAnswers();
    // A wrong answer as long as the key has another word for this list; the same goes for the
    // first list below.
    lastWrong.last().second = facts().comparisonQuiz.words.at(1);
    Answers firstWrong = rightAnswers();
    firstWrong.first().second = facts().comparisonQuiz.words.at(1);

    QTest::newRow("no list touched") << Answers() << false << Dismiss::OkButton;
    QTest::newRow("ComboBox7 never opened") << middleEmpty << false << Dismiss::OkButton;
    QTest::newRow("ComboBox10 never opened") << lastEmpty << false << Dismiss::OkButton;
    QTest::newRow("ComboBox10 wrong") << lastWrong << false << Dismiss::OkButton;
    QTest::newRow("ComboBox1 wrong") << firstWrong << false << Dismiss::Enter;
    // The key is given once for each way of dismissing a message, since OK, Enter and Escape must
    // all lead on to the goodbye.
    QTest::newRow("the key, OK button") << rightAnswers() << true << Dismiss::OkButton;
    QTest::newRow("the key, Enter") << rightAnswers() << true << Dismiss::Enter;
    QTest::newRow("the key, Escape") << rightAnswers() << true << Dismiss::Escape;
}

// Rejected rows are corrected and submitted again, so every row runs to the end of the program and
// the same closing checks serve for all.
void tst_Quizzes::comparisonGrading()
{
    QFETCH(Answers, answers);
    QFETCH(bool, accepted);
    QFETCH(Dismiss, dismiss);
    const LessonRun run = runLesson([&] {
        MessageAnswerer answerer(dismiss);
        MessageWitness witness;
        CHECKED(reach(u"Form5"_s));
        const int before = answerer.texts.size();
        CHECKED(answer(answers));
        if (!accepted) {
            // Taken before the button is pressed, to show that a rejection leaves the pupil's
            // choices alone.
            const QStringList chosen = listTexts();
            CHECKED(pressNext(Form5));
            QCOMPARE(answerer.texts.mid(before), QStringList{retry()});
            QCOMPARE(visibleForms(), QStringList{u"Form5"_s});
            QVERIFY(!Application->Terminated());
            QCOMPARE(listTexts(), chosen);
            // Lists that are already right are skipped by answer(), so this changes just the
            // missing or wrong ones.
            CHECKED(answer(rightAnswers()));
            CHECKED(pressNext(Form5));
            QCOMPARE(answerer.texts.mid(before), (QStringList{retry(), acceptance(), goodbye()}));
        } else {
            CHECKED(pressNext(Form5));
            QCOMPARE(answerer.texts.mid(before), (QStringList{acceptance(), goodbye()}));
        }
        // Both messages come over the open window; the end comes after the second.
        const auto goodbyeSeen = witness.sightings.last();
        QCOMPARE(goodbyeSeen.text, goodbye());
        QCOMPARE(goodbyeSeen.visible, QStringList{u"Form5"_s});
        // Recorded while the goodbye was coming up; the program may be terminated only after that
        // message, as the next check confirms.
        QVERIFY(!goodbyeSeen.terminated);
        QVERIFY(Application->Terminated());
        QVERIFY(visibleForms().isEmpty());
        QVERIFY(answerer.allPlain);
        QVERIFY(answerer.allAlerts);
    });
    if (QTest::currentTestFailed())
        return;
    QVERIFY(run.ended);
    QCOMPARE(run.exitCode, 0);
}

// A notch of -1 moves down the words and 1 moves up, but only in the list with the focus.
// ComboBox1 on the first word goes to the second with -1; without the focus it stays on the first.
// The rows turned up start from the second word, so that there is somewhere to go.
void tst_Quizzes::wheelOverList_data()
{
    QTest::addColumn<Answers>("chosen"); // by clicks, in order: the last one chosen has the focus
    QTest::addColumn<QString>("over");
    QTest::addColumn<int>("notches");
    QTest::addColumn<QString>("turnedTo"); // the text of the list under the wheel after it

    const QString first = facts().comparisonQuiz.words.at(0);
    const QString second = facts().comparisonQuiz.words.at(1);
    const QString left = u"ComboBox1"_s, right = u"ComboBox2"_s;
    QTest::newRow("no list focused") << Answers() << left << -1 << QString();
    QTest::newRow("another list focused, this one empty") << Answers{{left, first}} << right << -1 << QString();
    QTest::newRow("another list focused, this one chosen") << Answers{{left, first}, {right, second}} << left << -1
                                                           << first;
    QTest::newRow("another list focused, turned up") << Answers{{right, second}, {left, second}} << right << 1 << second;
    QTest::newRow("the focused list, down") << Answers{{left, first}} << left << -1 << second;
    QTest::newRow("the focused list, up") << Answers{{right, second}} << right << 1 << first;
}

void tst_Quizzes::wheelOverList()
{
    QFETCH(Answers, chosen);
    QFETCH(QString, over);
    QFETCH(int, notches);
    QFETCH(QString, turnedTo);
    const LessonRun run = runLesson([&] {
        MessageAnswerer answerer;
        CHECKED(reach(u"Form5"_s));
        // Focus is given within the active window, so the focus checks below have to wait for
        // that.
        QVERIFY(QTest::qWaitForWindowActive(Form5));
        CHECKED(answer(chosen));
        auto list = control<TComboBox>(Form5, over);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        const bool focused = !chosen.isEmpty() && chosen.last().first == over;
        // Checks the row's own premise before the wheel is turned: the list under the pointer has
        // the focus exactly when it was chosen last.
        QCOMPARE(focus == list, focused);
        const QStringList before = listTexts();

        turnWheel(list, notches);
        QCOMPARE(list->Text(), turnedTo);
        // Every other list as it was, and the focus where it was.
        for (int i = 0; i < comparisons().size(); ++i) {
            if (comparisons().at(i).list != over)
                QCOMPARE(control<TComboBox>(Form5, comparisons().at(i).list)->Text(), before.at(i));
        }
        // Turning the wheel over a list must not draw the focus to it, or the next notch would
        // change its answer.
        QCOMPARE(QApplication::focusWidget(), focus);
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(run.exitCode, 0);
}

void tst_Quizzes::dropDownBesideField_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("atScreenBottom"); // the window moved so that the list ends near the screen's bottom
    QTest::newRow("first list") << comparisons().constFirst().list << false;
    QTest::newRow("last list") << comparisons().constLast().list << false;
    QTest::newRow("last list, at the screen's bottom") << comparisons().constLast().list << true;
}

// A list's drop-down opens below its field, or above it where the screen
// ends there, and never covers the field.
void tst_Quizzes::dropDownBesideField()
{
    QFETCH(QString, name);
    QFETCH(bool, atScreenBottom);
    const LessonRun run = runLesson([&] {
        MessageAnswerer answerer;
        CHECKED(reach(u"Form5"_s));
        QVERIFY(QTest::qWaitForWindowExposed(Form5));
        auto list = control<TComboBox>(Form5, name);
        const QRect screen = Form5->screen()->geometry();
        if (atScreenBottom) {
            // The first pixel row below the field, in screen coordinates. If it is 500 on a screen
            // whose last row is 599, the window moves by 599 - 10 - 500 = 89 and the row lands on
            // 589, leaving too little room for the rows of the drop-down.
            const int bottom = list->mapToGlobal(QPoint(0, list->height())).y();
            Form5->move(Form5->pos() + QPoint(0, screen.bottom() - 10 - bottom));
            // The move may take effect later, so the position is waited for; the field is measured
            // only after that.
            QTRY_COMPARE(list->mapToGlobal(QPoint(0, list->height())).y(), screen.bottom() - 10);
        }
        const QRect field(list->mapToGlobal(QPoint(0, 0)), list->size());
        // Opened from the keyboard, as a pupil with the focus on the list would.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_F4);
        QTRY_VERIFY(list->view()->isVisible());
        // Read while the drop-down is open, since the keys that follow close it.
        const QRect popup = list->view()->window()->geometry();
        // The keyboard chooses in it as ever: the drop-down opens on the
        // first word, Down goes to the second, Enter chooses it.
        QTest::keyClick(list->view(), Qt::Key_Down);
        QTest::keyClick(list->view(), Qt::Key_Return);
        QTRY_VERIFY(!list->view()->isVisible());
        QCOMPARE(list->Text(), facts().comparisonQuiz.words.at(1));
        QVERIFY2(screen.contains(popup), qPrintable(u"%1,%2"_s.arg(popup.top()).arg(popup.bottom())));
        // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge. A
        // popup ending at 299 above a field starting at 300 gives a difference of 0; one pixel
        // either way is allowed.
        if (atScreenBottom)
            QVERIFY2(qAbs(popup.bottom() + 1 - field.top()) <= 1, qPrintable(QString::number(popup.bottom())));
        else
            QVERIFY2(qAbs(popup.top() - (field.bottom() + 1)) <= 1, qPrintable(QString::number(popup.top())));
        QCOMPARE(popup.left(), field.left());
        // The rows as designed, a frame of a pixel or two round them.
        const int rows = int(facts().comparisonQuiz.words.size());
        // Each word takes 13 pixels, so five words, for example, would allow a height from 65 to
        // 69.
        QVERIFY2(popup.height() >= rows * 13 && popup.height() <= rows * 13 + 4, qPrintable(QString::number(popup.height())));
        // The lesson is not finished here, so the script ends the program itself.
        Application->Terminate();
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(run.exitCode, 0);
}

// Rejections and the code table come first in some rows because either could disturb what closing
// the window does.
void tst_Quizzes::closingEndsProgram_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("rejections");
    QTest::addColumn<bool>("tableFirst");

    for (const char *f : {"Form2", "Form3", "Form4", "Form5"}) {
        QTest::addRow("%s at once", f) << QString::fromLatin1(f) << 0 << false;
        QTest::addRow("%s after two rejections", f) << QString::fromLatin1(f) << 2 << false;
    }
    QTest::newRow("Form5 after the code table") << u"Form5"_s << 0 << true;
    QTest::newRow("Form5 after a rejection and the code table") << u"Form5"_s << 1 << true;
}

// Every quiz window ends the whole program when closed from its title bar, whatever happened in it
// before.
void tst_Quizzes::closingEndsProgram()
{
    QFETCH(QString, form);
    QFETCH(int, rejections);
    QFETCH(bool, tableFirst);
    const LessonRun run = runLesson([&] {
        MessageAnswerer answerer;
        CHECKED(reach(form));
        TForm *window = ::form(form);
        const int before = answerer.texts.size();
        // Nothing has been marked or chosen, so each press is an incomplete answer and brings the
        // retry message.
        for (int i = 0; i < rejections; ++i)
            CHECKED(pressNext(window));
        // A list of that many copies; with no rejections it is empty, and so must be the messages.
        QCOMPARE(answerer.texts.mid(before), QStringList(rejections, retry()));
        if (tableFirst) {
            // Arranged before the button is pressed, because pressCodes() does not come back while
            // the table is open.
            whenModal([](QWidget *modal) { closeByTitleBar(modal); });
            pressCodes();
        }
        QVERIFY(!Application->Terminated());
        CHECKED(closeByTitleBar(window));
        QVERIFY(Application->Terminated());
        QVERIFY(!window->isVisible());
        // Closing asks nothing and says no goodbye.
        QCOMPARE(answerer.texts.size(), before + rejections);
    });
    if (QTest::currentTestFailed())
        return;
    QVERIFY(run.ended);
    QCOMPARE(run.exitCode, 0);
}

// Opens the table three times in one run: at first, again to see that its place is kept, and
// between two gradings. The answers given so far must survive each of them.
void tst_Quizzes::codeTable()
{
    const LessonRun run = runLesson([] {
        MessageAnswerer answerer;
        CHECKED(reach(u"Form5"_s));
        const int before = answerer.texts.size();
        // Just the first four answers, so that there is something to lose and the first grading is
        // still a rejection.
        CHECKED(answer(rightAnswers().mid(0, 4)));
        const QStringList chosen = listTexts();
        // The intro is hidden by now, but its geometry is still what the table is centred on.
        const QRect mainRect = Form1->frameGeometry();

        QPoint movedTo;
        QSize size;
        // Set inside the callback and checked after it; without this, a table that never opened
        // would skip the checks unnoticed.
        bool shown = false;
        whenModal([&](QWidget *modal) {
            // Closes the table however the callback is left. A failed check returns early, and
            // with the table still open pressCodes() would not return.
            const auto close = qScopeGuard([modal] { closeByTitleBar(modal); });
            shown = true;
            QCOMPARE(modal, Form9);
            QCOMPARE(Form9->windowTitle(), facts().codeTable.title);
            QVERIFY(Form5->isVisible());
            QVERIFY(!Form1->isVisible());
            // The first showing centres it over the hidden main window (the
            // placing cannot know the frame yet, hence the margin).
            const QPoint off = Form9->frameGeometry().center() - mainRect.center();
            QVERIFY2(qAbs(off.x()) <= 2 && qAbs(off.y()) <= 2, qPrintable(u"%1, %2"_s.arg(off.x()).arg(off.y())));
            size = Form9->size();
            // The offsets differ in size and sign, so a swapped or dropped coordinate shows at the
            // second showing.
            movedTo = Form9->pos() + QPoint(37, -23);
            Form9->move(movedTo);
        });
        pressCodes();
        QVERIFY(shown);
        QVERIFY(!Form9->isVisible());
        QVERIFY(!Application->Terminated());
        QCOMPARE(visibleForms(), QStringList{u"Form5"_s});
        QCOMPARE(listTexts(), chosen);

        // Cleared so that the second callback has to prove that it ran too.
        shown = false;
        whenModal([&](QWidget *modal) {
            const auto close = qScopeGuard([modal] { closeByTitleBar(modal); });
            shown = true;
            QCOMPARE(modal, Form9);
            // Later showings keep the place where the pupil left it.
            QCOMPARE(Form9->pos(), movedTo);
            QCOMPARE(Form9->size(), size);
        });
        pressCodes();
        QVERIFY(shown);
        QVERIFY(!Application->Terminated());
        QCOMPARE(listTexts(), chosen);
        // Opening and closing the table twice must not have produced a message.
        QVERIFY(answerer.texts.mid(before).isEmpty());

        // The table between gradings changes nothing either.
        CHECKED(pressNext(Form5));
        QCOMPARE(answerer.texts.mid(before), QStringList{retry()});
        whenModal([](QWidget *modal) { closeByTitleBar(modal); });
        pressCodes();
        QCOMPARE(listTexts(), chosen);
        CHECKED(answer(rightAnswers()));
        CHECKED(pressNext(Form5));
        // One rejection, one acceptance and the goodbye: the third visit to the table has neither
        // graded anything nor cleared the earlier result.
        QCOMPARE(answerer.texts.mid(before), (QStringList{retry(), acceptance(), goodbye()}));
    });
    if (QTest::currentTestFailed())
        return;
    QVERIFY(run.ended);
    QCOMPARE(run.exitCode, 0);
}

// Goes through the lesson without reach(), starting from the keyboard and marking each key on
// untouched boxes, so it covers the straight path of a pupil who makes no mistake.
void tst_Quizzes::wholeLesson()
{
    const LessonRun run = runLesson([] {
        MessageAnswerer answerer(Dismiss::Enter);
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QTest::keyClick(Form1, Qt::Key_Space);
        QTRY_VERIFY(Form2->isVisible());
        for (const CheckBoxQuiz &q : checkBoxQuizzes()) {
            TForm *window = form(q.form);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            CHECKED(mark(window, q.key()));
            CHECKED(pressNext(window));
            // The whole list is compared, so the old window must have gone and no other may be
            // open beside the next one.
            QTRY_COMPARE(visibleForms(), QStringList{q.next});
        }
        QVERIFY(QTest::qWaitForWindowExposed(Form5));
        whenModal([](QWidget *modal) { closeByTitleBar(modal); });
        pressCodes();
        CHECKED(answer(rightAnswers()));
        CHECKED(pressNext(Form5));
        // One acceptance for each of the three check box quizzes and one for the comparisons, then
        // the goodbye.
        QCOMPARE(answerer.texts, (QStringList{acceptance(), acceptance(), acceptance(), acceptance(), goodbye()}));
        QVERIFY(answerer.allAlerts);
        QVERIFY(Application->Terminated());
    });
    if (QTest::currentTestFailed())
        return;
    QVERIFY(run.ended);
    QCOMPARE(run.exitCode, 0);
}

// The intro's menu and a comparison list's rows, drawn. Run also with no
// font at all (tst_quizzes.popupsDrawn.withoutFonts), where Qt draws text as
// boxes: nothing that Qt computes from such a font may make it warn.
void tst_Quizzes::popupsDrawn()
{
    const LessonRun run = runLesson([] {
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QMenu *menu = Form1->menuBar()->actions().constFirst()->menu();
        QVERIFY(menu);
        // popup() returns at once, where exec() would wait for a choice that nobody makes here.
        menu->popup(Form1->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QVERIFY(!menu->grab().isNull());
        menu->hide();

        // The comparison window is shown directly, as the drawing of a list does not depend on the
        // quizzes before it.
        auto *list = Form5->findChildren<QComboBox *>().constFirst();
        Form5->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form5));
        list->showPopup();
        QTRY_VERIFY(list->view()->isVisible());
        QVERIFY(!list->view()->grab().isNull());
        list->hidePopup();
        // No quiz has been answered, so the program has to be told to end.
        Application->Terminate();
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(run.exitCode, 0);
}

// Each row pairs a window with the one before it, starting at index 1: Form1 prepares Form2, and
// so on to Form4 and Form5.
void tst_Quizzes::preparedWindowDrawsTheSame_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("form");
    const QStringList order{u"Form1"_s, u"Form2"_s, u"Form3"_s, u"Form4"_s, u"Form5"_s};
    for (qsizetype i = 1; i < order.size(); ++i)
        QTest::newRow(qPrintable(order[i])) << order[i - 1] << order[i];
}

// Once a window of the lesson is on screen, the program draws the next one
// out of sight; shown, that window looks as one never drawn before.
void tst_Quizzes::preparedWindowDrawsTheSame()
{
    QFETCH(QString, before);
    QFETCH(QString, form);
    const LessonRun run = runLesson([&] {
        TForm *window = ::form(form);
        // The window must not have been shown yet, or its first frame would prove nothing about
        // the hidden drawing.
        QVERIFY(window && !window->isVisible());
        // Installed before the earlier window is shown, so that painting set off by that showing
        // is not missed.
        HiddenPaintWatch watch(window);
        TForm *shown = ::form(before);
        shown->Show();
        // The hidden drawing happens some time after the earlier window appears. Without this wait
        // the two pictures could be equal merely because nothing had been prepared.
        QTRY_VERIFY(watch.paintedHidden);
        shown->Hide();
        const QImage prepared = firstFrame(window);
        // The grab is in device pixels, the window's size in logical ones. A null image from
        // firstFrame() fails here as well.
        QCOMPARE(prepared.size(), window->size() * window->devicePixelRatio());

        // A second instance that has never been drawn; it belongs to this test and goes before the
        // program ends.
        const std::unique_ptr<TForm> fresh(newForm(form));
        QVERIFY(fresh);
        const QImage unprepared = firstFrame(fresh.get());
        QVERIFY(prepared == unprepared);
        Application->Terminate();
    });
    QVERIFY(run.ended);
}

// Unlike QTEST_MAIN, this creates no application object; the tests touch widgets only inside the
// scripts they give to runLesson().
int main(int argc, char **argv)
{
    tst_Quizzes t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_quizzes.moc"
