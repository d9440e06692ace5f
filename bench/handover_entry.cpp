// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessonfacts.h"
#include "probe.h"

#include "app/lesson.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit5.h"
#include "forms/Unit6.h"
#include "forms/Unit9.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

#include <functional>
#include <vector>

// Walks the whole lesson once with the right answers and reports, for each
// hand-over, the time from the pupil's click or key to the first paint of
// what it brings up: the next window, a message box or the code table.
namespace {

// Time between steps for the last frame to finish and the queue to drain.
constexpr int SettleMs = 40;
constexpr int WatchdogMs = 30000;

QMessageBox *activeBox()
{
    return qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
}

void clickBoxButton()
{
    if (QMessageBox *box = activeBox())
        QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
}

// Puts every box of the quiz window in its required state.
void answer(TForm *window)
{
    for (const LessonFacts::Box &b : LessonFacts::lesson().quiz(window->objectName()).boxes)
        window->findChild<TCheckBox *>(b.name)->SetChecked(b.checked);
}

void answerComparisons()
{
    for (const LessonFacts::Comparison &c : LessonFacts::lesson().comparisonQuiz.lists) {
        auto list = Form5->findChild<TComboBox *>(c.list);
        list->setCurrentIndex(list->findText(c.word));
    }
}

struct Step {
    const char *name;                       // nullptr: not measured
    std::function<void()> prepare;          // before the clock starts
    std::function<void()> act;              // the click or key
    std::function<bool(QObject *)> awaited; // whose first Paint ends the step
};

class Walk : public QObject
{
public:
    explicit Walk(std::vector<Step> steps) : m_steps(std::move(steps)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (!m_started) {
            if (Form1 && watched == Form1) {
                m_started = true;
                settleThenRun();
            }
            return false;
        }
        if (m_waiting && m_steps[m_next].awaited(watched)) {
            const qint64 ns = m_clock.nsecsElapsed();
            m_waiting = false;
            Bench::report(m_steps[m_next].name, ns);
            ++m_next;
            settleThenRun();
        }
        return false;
    }

private:
    void settleThenRun()
    {
        QTimer::singleShot(SettleMs, this, [this] { run(); });
    }

    // The program's modal loops make the next step re-enter here from inside
    // the click that opened them, so nothing is touched after act().
    void run()
    {
        if (m_next >= m_steps.size())
            return;
        const Step &s = m_steps[m_next];
        if (s.prepare)
            s.prepare();
        if (s.name) {
            m_waiting = true;
            m_clock.start();
            s.act();
            return;
        }
        ++m_next;
        if (m_next < m_steps.size())
            settleThenRun();
        s.act();
    }

    std::vector<Step> m_steps;
    size_t m_next = 0;
    bool m_started = false;
    bool m_waiting = false;
    QElapsedTimer m_clock;
};

// The message box with this text: a wrong answer's box would not do.
auto isBox(const QString &text)
{
    return [text](QObject *o) {
        QMessageBox *box = activeBox();
        return box && o == box && box->text() == text;
    };
}

// Names a window by its global, which the start-up fills later.
template<class F>
auto is(F *const &window)
{
    return [&window](QObject *o) { return o == static_cast<QObject *>(window); };
}

std::vector<Step> lesson()
{
    auto click = [](TButton *(*button)()) {
        return [button] { QTest::mouseClick(button(), Qt::LeftButton); };
    };
    const LessonFacts::Lesson &facts = LessonFacts::lesson();
    const QString &accepted = facts.messages.accepted;
    return {
        {"intro_key_to_form2", {}, [] { QTest::keyClick(Form1, Qt::Key_Space); }, is(Form2)},
        {"form2_next_to_box", [] { answer(Form2); }, click([] { return Form2->Button1; }),
         isBox(accepted)},
        {"box_ok_to_form3", {}, clickBoxButton, is(Form3)},
        {"form3_next_to_box", [] { answer(Form3); }, click([] { return Form3->Button1; }),
         isBox(accepted)},
        {"box_ok_to_form4", {}, clickBoxButton, is(Form4)},
        {"form4_next_to_box", [] { answer(Form4); }, click([] { return Form4->Button1; }),
         isBox(accepted)},
        {"box_ok_to_form5", {}, clickBoxButton, is(Form5)},
        {"codes_to_table", {}, click([] { return Form5->Button2; }), is(Form9)},
        // What the title bar's close button does.
        {nullptr, {}, [] {
             QCloseEvent close;
             QCoreApplication::sendEvent(Form9->windowHandle(), &close);
         }, {}},
        {"form5_next_to_box", answerComparisons, click([] { return Form5->Button1; }), isBox(accepted)},
        {"box_ok_to_goodbye_box", {}, clickBoxButton, isBox(facts.messages.goodbye)},
        {nullptr, {}, clickBoxButton, {}},
    };
}

} // namespace

int main(int, char **)
{
    lessonInitialize();
    Walk walk(lesson());
    qApp->installEventFilter(&walk);
    QTimer::singleShot(WatchdogMs, [] {
        Bench::report("timeout", 1);
        _exit(2);
    });
    lessonMain();
    Bench::report("done", 1);
    _exit(0);
}
