// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded random pupil: clicks, keys and close commands on whatever window
// is on top, until the program ends or the budget of events is spent, with
// the rules of the lesson checked after every event.
//
// CI runs the data table below. One seed (as a failure prints it), with
// every event traced:
//   PUPIL_SEED=17 PUPIL_EVENTS=2000 PUPIL_TRACE=1 tst_randompupil randomPupil
// With PUPIL_RESULT=FILE the pupil also writes what it did there, as JSON;
// tests/tools/pupil_campaign.py runs many seeds so and adds up the results.

#include "lessonfacts.h"
#include "lessonrun.h"
#include "pupilactions.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"
#include "forms/Unit5.h"
#include "forms/Unit6.h"
#include "forms/Unit9.h"
#include "toolkit/application.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const LessonFacts::Messages &messages()
{
    return LessonFacts::lesson().messages;
}

// The order is the order of the lesson: check() compares positions in this list with m_stage, and
// the entries must equal the forms' object names.
const QStringList sequence = {u"Form1"_s, u"Form2"_s, u"Form3"_s, u"Form4"_s, u"Form5"_s};

// The check-box quiz of that window, if it is one.
const LessonFacts::CheckBoxQuiz *checkBoxQuiz(const QString &form)
{
    for (const LessonFacts::CheckBoxQuiz &q : LessonFacts::lesson().checkBoxQuizzes) {
        if (q.form == form)
            return &q;
    }
    // Null sends aimedAction on to its tests for the other kinds of window.
    return nullptr;
}

// The word that the comparison quiz's list wants.
QString wordFor(const QString &list)
{
    for (const LessonFacts::Comparison &c : LessonFacts::lesson().comparisonQuiz.lists) {
        if (c.list == list)
            return c.word;
    }
    return {};
}

// An unset variable and one that is no integer both give the fallback, so PUPIL_SEED=abc runs the
// single seed 1.
int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// How the program ended, as the pupil saw it.
enum class Ending { None, ExitCommand, IntroClosed, QuizClosed, Form5Closed, Goodbye, BudgetSpent };

// The form matters for QuizClosed alone: closing Form3 gives "Form3-closed". The other endings
// have fixed names.
QString endingName(Ending e, const QString &form)
{
    switch (e) {
    case Ending::None:
        return u"none"_s;
    case Ending::ExitCommand:
        return u"exit-command"_s;
    case Ending::IntroClosed:
        return u"intro-closed"_s;
    case Ending::QuizClosed:
        return form + u"-closed"_s;
    case Ending::Form5Closed:
        return u"Form5-closed"_s;
    case Ending::Goodbye:
        return u"goodbye"_s;
    case Ending::BudgetSpent:
        return u"budget-spent"_s;
    }
    return {};
}

// Reads the live flag of the three quiz windows. check() takes a cleared flag as the sign that the
// window's answers were accepted, and sawClose() takes a set one as the sign that closing it ends
// the program. Other names give true.
bool exitOnCloseOf(const QString &form)
{
    if (form == u"Form2")
        return Form2->ExitOnClose;
    if (form == u"Form3")
        return Form3->ExitOnClose;
    if (form == u"Form4")
        return Form4->ExitOnClose;
    return true;
}

// A key as the window system delivers it: the key, its text, its modifiers.
struct Key {
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers mods;
};

// The pupil plays two parts. As an event filter on the application it records what the program
// shows and closes; as the target of the timers in drive() it sends the next event and checks the
// record. The calls must come in the order constructor, drive(), finish(), result(), and the
// object must outlive the whole run, because the filter points to it.
class Pupil : public QObject
{
public:
    // All choices draw from the one generator, the temper first, so a seed replays only while the
    // number and order of the draws stay the same.
    Pupil(int seed, int budget)
        : m_rng(quint32(seed)), m_seed(seed), m_budget(budget), m_trace(qEnvironmentVariableIsSet("PUPIL_TRACE"))
    {
        // Each seed is a pupil of its own temper.
        static const double smarts[] = {0.02, 0.1, 0.2, 0.35, 0.6};
        // Chance of a random close command on a lesson window, per event that gets that far. Even
        // with 0.0 the pupil may still close Form1, through aimedAction.
        static const double closings[] = {0.0, 0.0001, 0.0005, 0.002};
        m_smart = smarts[m_rng.bounded(5)];
        m_closing = closings[m_rng.bounded(4)];
        // From 0.2 up to, but not including, 0.6: the share of keys among the random events.
        m_keys = 0.2 + 0.4 * m_rng.generateDouble();
        qApp->installEventFilter(this);
    }

    ~Pupil() override { qApp->removeEventFilter(this); }

    // Runs inside the program's event loop until the program ends or the
    // pupil has finished.
    void drive()
    {
        // The exit command is recorded from the action itself, so it counts whether a click, an
        // access key or Return triggered it.
        connect(Form1->N3->item(), &QAction::triggered, this, [this] { candidate(Ending::ExitCommand, u"Form1"_s); });
        QEventLoop loop;
        m_loop = &loop;
        // A timer does not fire again while its own handler runs, so a modal
        // loop entered from one tick is driven by another timer.
        QTimer timers[4];
        // An interval of 0 fires whenever the running event loop has nothing else to do, so the
        // pupil acts as soon as the program is idle.
        for (QTimer &timer : timers) {
            timer.setInterval(0);
            connect(&timer, &QTimer::timeout, this, &Pupil::tick);
            timer.start();
        }
        // Level that tick() sees when no modal loop is open. The + 1 stands for loop.exec() below:
        // called at level 1, the pupil's own loop runs at level 2.
        m_baseLevel = QThread::currentThread()->loopLevel() + 1;
        loop.exec();
        m_loop = nullptr;
        m_done = true;
        // Looks at the state once more after the loop has ended, since no tick follows that could
        // notice a termination.
        check();
    }

    // After the program has returned: the ending, the exit code.
    void finish(const LessonRun &run)
    {
        if (m_failed)
            return;
        // The program did not end by itself, so a recorded ending would contradict it. With none
        // recorded, the spent budget is the reason.
        if (!run.ended) {
            if (m_ending != Ending::None)
                return fail(u"the program ended but did not say so"_s);
            m_ending = Ending::BudgetSpent;
        } else if (m_ending == Ending::None) {
            return fail(u"the program ended in none of the listed ways"_s);
        }
        // Holds for every ending, the spent budget included, as does the terminate request below.
        if (run.exitCode != 0)
            return fail(u"exit code %1"_s.arg(run.exitCode));
        if (!Application->Terminated())
            return fail(u"the program returned without a terminate request"_s);
    }

    // What the pupil did, for the campaign tool.
    QJsonObject result() const
    {
        // The counts of retries and acceptances are message boxes seen, not clicks on a button.
        // summary() reads the same keys back, so a renamed key must change in both.
        return {
            {u"seed"_s, m_seed},
            {u"events"_s, m_sent},
            {u"ending"_s, endingName(m_ending, m_endingForm)},
            {u"reached"_s, sequence.at(m_stage)},
            {u"about"_s, m_aboutShown},
            {u"table"_s, m_tableShown},
            {u"retries"_s, int(m_messages.count(messages().retry))},
            {u"acceptances"_s, int(m_messages.count(messages().accepted))},
            {u"failed"_s, m_failed},
        };
    }

    QString summary() const
    {
        const QJsonObject r = result();
        // The two strings go into one arg() call, which fills %3 and %4 in a single pass after the
        // numbers have taken %1 and %2.
        return u"pupil seed=%1 events=%2 ending=%3 reached=%4 about=%5 table=%6 retries=%7 acceptances=%8"_s
            .arg(r[u"seed"].toInt())
            .arg(r[u"events"].toInt())
            .arg(r[u"ending"].toString(), r[u"reached"].toString())
            .arg(r[u"about"].toInt())
            .arg(r[u"table"].toInt())
            .arg(r[u"retries"].toInt())
            .arg(r[u"acceptances"].toInt());
    }

protected:
    // Sees each event before the widget does, so sawClose() reads ExitOnClose before the form's
    // own close handler can change it. It returns false on all paths: the pupil watches and
    // swallows nothing.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // QWindow objects get Show and Close events too. Dropping whatever is no widget keeps one
        // window from being counted twice, and makes the cast below valid.
        if (m_failed || !watched->isWidgetType())
            return false;
        auto w = static_cast<QWidget *>(watched);
        // Child widgets receive Show as well; only top-level windows count.
        if (event->type() == QEvent::Show && w->isWindow())
            sawShow(w);
        else if (event->type() == QEvent::Close && qobject_cast<TForm *>(w))
            sawClose(static_cast<TForm *>(w));
        return false;
    }

private:
    // --- what the pupil sees ---------------------------------------------

    static QList<TForm *> visibleLessonWindows()
    {
        // The test by name leaves out dialogs such as AboutBox and Form9, which may be open over a
        // lesson window.
        QList<TForm *> visible;
        for (TForm *f : Application->Forms()) {
            if (sequence.contains(f->objectName()) && f->isVisible())
                visible << f;
        }
        return visible;
    }

    // Null when no window of the sequence is visible and also when several are, so callers must be
    // ready for null.
    static TForm *lessonWindow()
    {
        const QList<TForm *> visible = visibleLessonWindows();
        return visible.size() == 1 ? visible.first() : nullptr;
    }

    // A popup takes the input even over a modal dialog, and a modal dialog blocks the lesson
    // window, hence this order. Null if none of the three is there.
    static QWidget *topWindow()
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup;
        if (QWidget *modal = QApplication::activeModalWidget())
            return modal;
        return lessonWindow();
    }

    // Accepts null, so that failure texts can be built in any state. A message box is named by its
    // text, and a widget without an object name by its class.
    static QString nameOf(const QWidget *w)
    {
        if (!w)
            return u"nothing"_s;
        if (auto box = qobject_cast<const QMessageBox *>(w))
            return u"message \"%1\""_s.arg(box->text());
        if (!w->objectName().isEmpty())
            return w->objectName();
        return QString::fromLatin1(w->metaObject()->className());
    }

    // Empty as long as no message has been shown.
    QString lastMessage() const { return m_messages.isEmpty() ? QString() : m_messages.last(); }

    // Checks each window at the moment it opens. check() runs only between events and could miss a
    // window that opens and closes within one handler.
    void sawShow(QWidget *w)
    {
        if (Application->Terminated())
            return fail(u"%1 shown after the terminate request"_s.arg(nameOf(w)));
        const QString name = w->objectName();
        if (sequence.contains(name) && qobject_cast<TForm *>(w)) {
            // A new name starts at 0 in the map, so the first show makes 1 and passes; the second
            // makes 2 and fails.
            if (++m_shows[name] > 1)
                return fail(u"%1 shown a second time"_s.arg(name));
        } else if (w == AboutBox) {
            ++m_aboutShown;
            // Comparing whole lists demands that Form1 is visible and that no other window of the
            // sequence is.
            if (visibleLessonWindows() != QList<TForm *>{Form1})
                return fail(u"the About box opened over %1"_s.arg(nameOf(lessonWindow())));
        } else if (w == Form9) {
            ++m_tableShown;
            if (visibleLessonWindows() != QList<TForm *>{Form5})
                return fail(u"the code table opened over %1"_s.arg(nameOf(lessonWindow())));
        } else if (auto box = qobject_cast<QMessageBox *>(w)) {
            const QString text = box->text();
            if (box->icon() == QMessageBox::Critical)
                return fail(u"the error box: %1"_s.arg(text));
            // Texts are compared exactly, so a changed wording in the program fails here until the
            // lesson facts match it.
            if (text != messages().accepted && text != messages().retry && text != messages().goodbye)
                return fail(u"an unknown message: %1"_s.arg(text));
            const TForm *under = lessonWindow();
            // Form1 asks nothing and so has no message to give. A null window means that none, or
            // more than one, was visible.
            if (!under || under == Form1)
                return fail(u"a message over %1"_s.arg(nameOf(under)));
            // lastMessage() is still the message before this one, because the text is appended
            // only below. So accepted followed by goodbye passes, while accepted, retry, goodbye
            // fails.
            if (text == messages().goodbye && (under != Form5 || lastMessage() != messages().accepted))
                return fail(u"the goodbye message without Form5's acceptance"_s);
            m_messages << text;
        }
    }

    // Only these closes end the program: the pupil's close command on the
    // intro, on a quiz window not yet accepted, on Form5; and Form5's own
    // close after the goodbye message.
    void sawClose(TForm *form)
    {
        const QString name = form->objectName();
        // True only while closeCommand() is delivering to this very form. When the program closes
        // a quiz window by itself to move on, the target is null and no ending is recorded.
        const bool byPupil = form == m_closeTarget;
        if (name == u"Form1" && byPupil)
            candidate(Ending::IntroClosed, name);
        else if ((name == u"Form2" || name == u"Form3" || name == u"Form4") && byPupil && exitOnCloseOf(name))
            candidate(Ending::QuizClosed, name);
        else if (name == u"Form5" && byPupil)
            candidate(Ending::Form5Closed, name);
        else if (name == u"Form5" && lastMessage() == messages().goodbye)
            candidate(Ending::Goodbye, name);
    }

    // A step that must end the program.
    void candidate(Ending kind, const QString &form)
    {
        // The first ending stands; another one, or one that comes after check() has already seen
        // the termination, is a failure.
        if (m_ending != Ending::None || m_endingSeen)
            return fail(u"a second ending (%1) after %2"_s.arg(endingName(kind, form), endingName(m_ending, m_endingForm)));
        // Only noted here. The next check() demands that the program has terminated, and fails if
        // it runs on.
        m_ending = kind;
        m_endingForm = form;
    }

    // The rules that hold after every event.
    void check()
    {
        if (m_failed)
            return;
        // init() turns Qt warnings into test failures without stopping the program; this line
        // makes the pupil stop at the event that caused one.
        if (QTest::currentTestFailed())
            return fail(u"a failed check or an unexpected Qt warning (above)"_s);
        const bool terminated = Application->Terminated();
        const QList<TForm *> visible = visibleLessonWindows();
        if (visible.size() > 1) {
            QStringList names;
            for (const TForm *f : visible)
                names << f->objectName();
            return fail(u"windows of the sequence visible together: %1"_s.arg(names.join(u", ")));
        }
        // Changing windows may leave none visible for a moment inside a handler. That goes unseen,
        // since the rules are checked only before and after a whole event.
        if (visible.isEmpty() && !terminated)
            return fail(u"no window of the sequence is visible, and the program runs on"_s);
        if (!visible.isEmpty()) {
            const int at = sequence.indexOf(visible.first()->objectName());
            // The sequence moves forward one window at a time. With m_stage at 1 (Form2), Form2
            // and Form3 may be visible; Form1 would be a step back and Form4 a skip.
            if (at < m_stage)
                return fail(u"the sequence went back from %1 to %2"_s.arg(sequence.at(m_stage), sequence.at(at)));
            if (at > m_stage + 1)
                return fail(u"the sequence skipped from %1 to %2"_s.arg(sequence.at(m_stage), sequence.at(at)));
            if (at == m_stage + 1) {
                const QString left = sequence.at(m_stage);
                // Leaving Form2, Form3 or Form4 takes both signs of acceptance: its ExitOnClose is
                // cleared and the last message was the accepting one. Form1, at stage 0, has no
                // answers and is exempt.
                if (m_stage > 0 && (exitOnCloseOf(left) || lastMessage() != messages().accepted))
                    return fail(u"%1 handed over without accepting its answers"_s.arg(left));
                m_stage = at;
            }
        }
        // An open dialog must be the active modal widget, unless a message box lies over it. After
        // the terminate request the rule is off, because the modal loops are then being unwound.
        for (TForm *dialog : {static_cast<TForm *>(AboutBox), static_cast<TForm *>(Form9)}) {
            if (dialog->isVisible() && !terminated && dialog != QApplication::activeModalWidget()
                && !qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                return fail(u"%1 is open but not modal"_s.arg(dialog->objectName()));
        }
        // The first check after the terminate request closes the account: an ending must be on
        // record by now, and candidate() takes no more.
        if (terminated && !m_endingSeen) {
            m_endingSeen = true;
            if (m_ending == Ending::None)
                return fail(u"the program ended in none of the listed ways"_s);
        }
        if (!terminated && m_ending != Ending::None)
            return fail(u"%1 did not end the program"_s.arg(endingName(m_ending, m_endingForm)));
    }

    // Only the first failure is reported. Setting m_failed first also silences the event filter
    // and the ticks while the program is being taken down.
    void fail(const QString &why)
    {
        if (m_failed)
            return;
        m_failed = true;
        std::fprintf(stdout, "The last events of seed %d:\n", m_seed);
        for (const QString &line : std::as_const(m_recent))
            std::fprintf(stdout, "  %s\n", qPrintable(line));
        // arg() replaces every place with the same number, so the one seed fills three places and
        // the one budget two.
        const QString message = u"seed %1, event %2: %3. Replay: PUPIL_SEED=%1 PUPIL_EVENTS=%4 PUPIL_TRACE=1 "
                                "tst_randompupil randomPupil (or scripts/pupils --seed %1 %4)"_s.arg(m_seed).arg(m_sent).arg(why).arg(m_budget);
        // Unlike the QFAIL macro, qFail() records the failure and returns to its caller, so the
        // program has to be stopped separately.
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
        // Unwinds every modal loop; the program then returns.
        if (!Application->Terminated())
            Application->Terminate();
    }

    // --- what the pupil does ---------------------------------------------

    void tick()
    {
        if (m_done || m_failed)
            return;
        // Wait while an event is being delivered, unless its handler runs a
        // modal loop: then the pupil acts on the modal window.
        const int level = QThread::currentThread()->loopLevel();
        // An event sent at level 2 puts 2 on the list. Ticks that fire in the processEvents() of
        // its delivery still see level 2 and stand back. If its handler opens a modal dialog,
        // ticks there see level 3 and go on.
        if (!m_sendLevels.isEmpty() && level <= m_sendLevels.last())
            return;
        // The state may have changed since the last event, for instance by a message box that the
        // outer event has just opened.
        check();
        if (m_failed || Application->Terminated())
            return;
        if (m_sent >= m_budget)
            return windDown(level);
        m_sendLevels.append(level);
        act();
        // Nested ticks have taken their own levels off before act() returns, so the last entry is
        // the one added above.
        m_sendLevels.removeLast();
        check();
    }

    // Once the budget is spent: dismisses what is open, then lets the
    // harness stop the program.
    void windDown(int level)
    {
        // Each step dismisses at most one window. The limit turns a window that will not close
        // into a failure instead of an endless run.
        if (++m_windDownSteps > 1000)
            return fail(u"could not get out of %1"_s.arg(nameOf(topWindow())));
        QWidget *top = topWindow();
        m_sendLevels.append(level);
        // Without the test for null, a missing top window would equal a missing popup, and key()
        // would be called with null.
        if (top && top == QApplication::activePopupWidget())
            key(top, {Qt::Key_Escape, u"\x1b"_s, Qt::NoModifier});
        else if (top && top == QApplication::activeModalWidget())
            closeCommand(top);
        else if (level == m_baseLevel)
            m_loop->quit();
        m_sendLevels.removeLast();
        check();
    }

    // Called once per action and before its delivery, so a failure during the delivery already
    // carries the number of its cause. A double click or a drag counts as one event, and the steps
    // of windDown() count beyond the budget.
    void note(const QString &what)
    {
        ++m_sent;
        const QString line = u"#%1 %2"_s.arg(m_sent).arg(what);
        if (m_trace)
            std::fprintf(stdout, "%s\n", qPrintable(line));
        m_recent.append(line);
        // Keeps the last 30 lines, which fail() prints.
        if (m_recent.size() > 30)
            m_recent.removeFirst();
    }

    // The draw lies in [0, 1), so p = 0 never succeeds. It uses up a number whatever p is.
    bool chance(double p) { return m_rng.generateDouble() < p; }

    // For x = 10 and width 5 the result is 10 to 14. An empty rectangle gives its corner, because
    // bounded() needs a positive limit. The braces fix the order of the draws, x before y.
    QPoint somewhereIn(const QRect &r)
    {
        return {r.x() + m_rng.bounded(qMax(1, r.width())), r.y() + m_rng.bounded(qMax(1, r.height()))};
    }

    // Chooses in a fixed order: an aimed action, then closing, then a key, and with what is left
    // the mouse. An aimed action that finds nothing to do falls through to the random ones.
    void act()
    {
        QWidget *top = topWindow();
        if (!top)
            return fail(u"no window to act on"_s);
        const bool overLesson = top == lessonWindow();
        if (chance(m_smart) && aimedAction(top))
            return;
        if (top == QApplication::activePopupWidget()) {
            // A popup gets Escape, not a close command. Dialogs share the rate of 3 in 100 with
            // it, while a lesson window has the much lower m_closing, so that runs get far enough.
            if (chance(0.03))
                return key(top, {Qt::Key_Escape, u"\x1b"_s, Qt::NoModifier});
        } else if (chance(overLesson ? m_closing : 0.03)) {
            return closeCommand(top);
        }
        if (chance(m_keys))
            return key(top, randomKey());
        // Below 0.05 the pupil moves the mouse, below 0.10 it drags. From there to 0.15 it clicks
        // beside an open popup or dialog, and otherwise it clicks on the top window.
        const double r = m_rng.generateDouble();
        if (r < 0.05)
            return hover(top, somewhereIn(top->rect()));
        if (r < 0.10)
            return drag(top, somewhereIn(top->rect()), somewhereIn(top->rect()));
        if (r < 0.15 && !overLesson) {
            // Beside the popup or dialog: on the lesson window below it.
            if (TForm *below = lessonWindow())
                return click(below, somewhereIn(below->rect()), Qt::LeftButton);
        }
        const double b = m_rng.generateDouble();
        // Of 100 clicks about 85 are left, 10 right and 5 middle.
        const Qt::MouseButton button = b < 0.85 ? Qt::LeftButton : b < 0.95 ? Qt::RightButton : Qt::MiddleButton;
        click(top, somewhereIn(top->rect()), button, chance(0.08));
    }

    // What a pupil who wants to get on does on this window; false when it
    // has nothing in mind here.
    bool aimedAction(QWidget *top)
    {
        if (auto box = qobject_cast<QMessageBox *>(top)) {
            // One time in four Return, one in four Escape, and otherwise the first button.
            switch (m_rng.bounded(4)) {
            case 0:
                key(box, {Qt::Key_Return, u"\r"_s, Qt::NoModifier});
                return true;
            case 1:
                key(box, {Qt::Key_Escape, u"\x1b"_s, Qt::NoModifier});
                return true;
            default:
                clickOn(box->buttons().value(0));
                return true;
            }
        }
        if (top == AboutBox) {
            // Half the time the button; the other half is split evenly between Return and the
            // close command, a quarter each.
            if (chance(0.5))
                clickOn(AboutBox->OKButton);
            else if (chance(0.5))
                key(top, {Qt::Key_Return, u"\r"_s, Qt::NoModifier});
            else
                closeCommand(top);
            return true;
        }
        if (top == Form9) {
            closeCommand(top);
            return true;
        }
        // The open menu is a popup, so topWindow() returns it instead of Form1. The click on the
        // menu title further down brings the pupil here on a later tick.
        if (top == Form1->N1) {
            // "О программе..." more often than "Выход", to see the About box.
            const QList<QAction *> items = Form1->N1->actions();
            QAction *item = chance(0.8) ? items.value(0) : items.value(items.size() - 1);
            click(top, somewhereIn(Form1->N1->actionGeometry(item)), Qt::LeftButton);
            return true;
        }
        if (top == Form1) {
            if (chance(0.05)) {
                closeCommand(top);
            } else if (chance(0.5)) {
                QMenuBar *bar = Form1->menuBar();
                const QRect title = bar->actionGeometry(bar->actions().value(0));
                // Menu geometry is relative to the menu bar, while click() wants a point in the
                // window, hence mapTo().
                click(top, bar->mapTo(top, somewhereIn(title)), Qt::LeftButton);
            } else {
                clickOn(Form1->RTFLabel1);
            }
            return true;
        }
        if (const LessonFacts::CheckBoxQuiz *quiz = checkBoxQuiz(top->objectName())) {
            const QStringList wanted = quiz->key();
            // Boxes whose state differs from the key, ticked or not. If 1 and 3 are wanted and 2
            // and 3 are ticked, 1 and 2 are wrong: two aimed turns put them right and the next
            // presses Button1.
            QList<QCheckBox *> wrong;
            for (QCheckBox *box : top->findChildren<QCheckBox *>()) {
                if (box->isChecked() != wanted.contains(box->objectName()))
                    wrong << box;
            }
            if (wrong.isEmpty()) {
                clickOn(top->findChild<QWidget *>(u"Button1"_s));
            } else {
                // One box per turn, so random events can come between the corrections.
                QCheckBox *box = wrong.at(m_rng.bounded(int(wrong.size())));
                QStyleOptionButton option;
                option.initFrom(box);
                // Aims at the mark itself, because a check box can be wider than the part that
                // reacts to a click.
                const QRect mark = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
                click(top, box->mapTo(top, somewhereIn(mark)), Qt::LeftButton);
            }
            return true;
        }
        if (top == Form5) {
            QList<QComboBox *> wrong;
            for (QComboBox *list : Form5->findChildren<QComboBox *>()) {
                // A list with nothing selected counts as wrong, whatever its text.
                if (list->currentIndex() < 0 || list->currentText() != wordFor(list->objectName()))
                    wrong << list;
            }
            if (chance(0.1))
                clickOn(Form5->Button2);
            else if (wrong.isEmpty())
                clickOn(Form5->Button1);
            else
                clickOn(wrong.at(m_rng.bounded(int(wrong.size()))));
            return true;
        }
        for (QComboBox *list : Form5->findChildren<QComboBox *>()) {
            // Finds the list that an open popup belongs to: the popup is the window that holds the
            // list's view.
            if (list->view()->window() == top) {
                const int row = list->findText(wordFor(list->objectName()));
                QWidget *viewport = list->view()->viewport();
                // A word that is not in the list gives row -1 and an empty rectangle; a row
                // scrolled out of view is empty after the cut with the viewport. Both return
                // false, and the random events that follow may scroll the popup.
                const QRect item = list->view()->visualRect(list->model()->index(row, 0)) & viewport->rect();
                if (item.isEmpty())
                    return false;
                click(top, viewport->mapTo(top, somewhereIn(item)), Qt::LeftButton);
                return true;
            }
        }
        return false;
    }

    // One draw picks the group by its upper limit: 35 in 100 are characters, 10 Return or Enter, 7
    // Escape, 10 Tab, 15 movement, 12 Alt, 6 function keys and the last 5 the rest.
    Key randomKey()
    {
        const double r = m_rng.generateDouble();
        // Takes the arrays by reference, so their length is known and adding an entry needs no
        // other change, though it alters what the seeds do.
        auto pick = [this](const auto &list) { return list[m_rng.bounded(int(std::size(list)))]; };
        if (r < 0.35) {
            static const QString chars = u"abcdefghijklmnopqrstuvwxyz0123456789 ,.$\"+<>=-абвгдежзийклмнопрстуфхцчшщъыьэюя"_s;
            const QChar c = chars.at(m_rng.bounded(int(chars.size())));
            // Key codes of letters are the code points of the capitals: "a" gives 0x41, which is
            // Qt::Key_A, and "ф" (0x0444) gives 0x0424, the code used for Alt below.
            Qt::Key code = Qt::Key(c.toUpper().unicode());
            if (c == u'"')
                code = Qt::Key_QuoteDbl;
            // The second draw is made for letters only.
            const bool shifted = c.isLetter() && chance(0.2);
            return {code, shifted ? QString(c.toUpper()) : QString(c), shifted ? Qt::ShiftModifier : Qt::NoModifier};
        }
        if (r < 0.45) {
            static const Key enters[] = {{Qt::Key_Return, u"\r"_s, Qt::NoModifier},
                                         {Qt::Key_Enter, u"\r"_s, Qt::KeypadModifier}};
            return pick(enters);
        }
        if (r < 0.52)
            return {Qt::Key_Escape, u"\x1b"_s, Qt::NoModifier};
        if (r < 0.62) {
            // Qt reports Shift+Tab as a key of its own, Backtab, with Shift still set.
            static const Key tabs[] = {{Qt::Key_Tab, u"\t"_s, Qt::NoModifier},
                                       {Qt::Key_Backtab, QString(), Qt::ShiftModifier}};
            return pick(tabs);
        }
        if (r < 0.77) {
            // The last entry, Alt+Down, opens a combo box.
            static const Key moves[] = {
                {Qt::Key_Up, {}, {}}, {Qt::Key_Down, {}, {}}, {Qt::Key_Left, {}, {}}, {Qt::Key_Right, {}, {}},
                {Qt::Key_Home, {}, {}}, {Qt::Key_End, {}, {}}, {Qt::Key_PageUp, {}, {}}, {Qt::Key_PageDown, {}, {}},
                {Qt::Key_Down, {}, Qt::AltModifier},
            };
            return pick(moves);
        }
        if (r < 0.89) {
            // Alt with a letter, "Ф" (the menu's access key) most of all.
            static const Key alts[] = {
                {Qt::Key(0x0424), u"ф"_s, Qt::AltModifier}, {Qt::Key(0x0424), u"ф"_s, Qt::AltModifier},
                {Qt::Key(0x0412), u"в"_s, Qt::AltModifier}, {Qt::Key(0x041E), u"о"_s, Qt::AltModifier},
                {Qt::Key_F, u"f"_s, Qt::AltModifier},       {Qt::Key_X, u"x"_s, Qt::AltModifier},
                {Qt::Key_Alt, {}, {}},
            };
            return pick(alts);
        }
        if (r < 0.95)
            return {Qt::Key(Qt::Key_F1 + m_rng.bounded(12)), {}, {}};
        static const Key others[] = {
            {Qt::Key_Backspace, u"\b"_s, {}}, {Qt::Key_Delete, u"\x7f"_s, {}}, {Qt::Key_Insert, {}, {}},
            {Qt::Key_Menu, {}, {}},           {Qt::Key_Space, u" "_s, {}},     {Qt::Key_C, u"\x03"_s, Qt::ControlModifier},
            {Qt::Key_Shift, {}, {}},          {Qt::Key_Control, {}, {}},
        };
        return pick(others);
    }

    // --- how the events are delivered ------------------------------------
    // Through the window system's entry into Qt, as QTest does, so that
    // modality, popups, focus and shortcuts take their real paths; the
    // clock is the pupil's own, so that double clicks happen only when meant.

    static QString describeKey(const Key &k)
    {
        QString name = QKeySequence(k.key | k.mods.toInt()).toString();
        // A key without a printable name is logged by its code in hexadecimal.
        if (name.isEmpty())
            name = u"key 0x%1"_s.arg(int(k.key), 0, 16);
        return name;
    }

    void key(QWidget *top, const Key &k)
    {
        QWindow *window = top->windowHandle();
        // Logged before the key is typed, because the key may close and delete the widget that
        // nameOf() reads.
        note(u"key %1 on %2"_s.arg(describeKey(k), nameOf(top)));
        if (window)
            typeKey(window, k.key, k.text, k.mods);
    }

    // Null is ignored without counting an event, so callers may pass the result of a failed
    // lookup.
    void clickOn(QWidget *w)
    {
        if (!w)
            return;
        QWidget *top = w->window();
        click(top, w->mapTo(top, somewhereIn(w->rect())), Qt::LeftButton);
    }

    QString where(QWidget *top, QPoint at) const
    {
        // Must run before the delivery, which may delete the widget under the point. A bare spot
        // of the window shows as "-".
        QWidget *under = top->childAt(at);
        return u"%1 (%2, %3) [%4]"_s.arg(nameOf(top)).arg(at.x()).arg(at.y()).arg(under ? nameOf(under) : u"-"_s);
    }

    void mouse(QWindow *window, QEvent::Type type, QPoint at, Qt::MouseButton button)
    {
        // Kept up to date before the window is tested. If the press closes the window, the release
        // reaches nobody, but the button must still count as up, or later events would carry it as
        // held.
        if (type == QEvent::MouseButtonPress)
            m_buttons |= button;
        else if (type == QEvent::MouseButtonRelease)
            m_buttons &= ~button;
        if (!window || !window->isVisible())
            return;
        // One millisecond per event, in the pupil's own time and independent of how fast the
        // machine is.
        m_clock += 1;
        qt_handleMouseEvent(window, at, window->mapToGlobal(at), m_buttons, button, type, Qt::NoModifier, m_clock);
        // Handles what the event has left in the queue before the next one is sent.
        qApp->processEvents();
    }

    void click(QWidget *top, QPoint at, Qt::MouseButton button, bool twice = false)
    {
        // Indexed by the value of Qt::MouseButton: left is 1, right 2 and middle 4, hence the gap
        // at 3.
        static const char *const names[] = {"", "left", "right", "", "middle"};
        note(u"%1%2 click on %3"_s.arg(twice ? u"double "_s : QString(), QLatin1StringView(names[button & 7]),
                                         where(top, at)));
        // A press can destroy the window, as with a popup that closes itself. The guarded pointer
        // is then null, and mouse() skips the rest of the click.
        QPointer<QWindow> window = top->windowHandle();
        mouse(window, QEvent::MouseButtonPress, at, button);
        mouse(window, QEvent::MouseButtonRelease, at, button);
        if (twice) {
            // Within the double-click time: the second press is a double click.
            mouse(window, QEvent::MouseButtonPress, at, button);
            mouse(window, QEvent::MouseButtonRelease, at, button);
        }
        // Puts the next click outside the double-click time. From clock 1 the press is at 2 and
        // the release at 3; the clock then goes to 1003 and the next press comes at 1004.
        m_clock += 1000;
    }

    void hover(QWidget *top, QPoint at)
    {
        note(u"move to %1"_s.arg(where(top, at)));
        mouse(top->windowHandle(), QEvent::MouseMove, at, Qt::NoButton);
    }

    void drag(QWidget *top, QPoint from, QPoint to)
    {
        note(u"drag from %1 to (%2, %3)"_s.arg(where(top, from)).arg(to.x()).arg(to.y()));
        QPointer<QWindow> window = top->windowHandle();
        mouse(window, QEvent::MouseButtonPress, from, Qt::LeftButton);
        // The moves name no button as their cause; m_buttons still reports the left one as held,
        // which makes them a drag.
        mouse(window, QEvent::MouseMove, (from + to) / 2, Qt::NoButton);
        mouse(window, QEvent::MouseMove, to, Qt::NoButton);
        mouse(window, QEvent::MouseButtonRelease, to, Qt::LeftButton);
        m_clock += 1000;
    }

    // The window system's close command (title-bar button, Alt+F4), or
    // QWidget::close() as a program would call it.
    void closeCommand(QWidget *top)
    {
        const bool bySystem = chance(0.5);
        note(u"close %1 (%2)"_s.arg(nameOf(top), bySystem ? u"window system"_s : u"QWidget::close"_s));
        // Tells sawClose() that this close is the pupil's. Both ways below deliver the close event
        // before they return, so the mark covers exactly that time.
        m_closeTarget = top;
        if (bySystem && top->windowHandle()) {
            QCloseEvent close;
            QCoreApplication::sendEvent(top->windowHandle(), &close);
        } else {
            top->close();
        }
        // Cleared before the queue is handled, so that a close the program makes later is not put
        // down to the pupil.
        m_closeTarget = nullptr;
        qApp->processEvents();
    }

    QRandomGenerator m_rng;
    const int m_seed;
    const int m_budget;
    const bool m_trace;
    double m_smart = 0;
    double m_closing = 0;
    double m_keys = 0;

    QEventLoop *m_loop = nullptr;
    int m_baseLevel = 0;
    // Levels of the events now being delivered, the outermost first. They strictly rise, because
    // tick() turns away any level not above the last.
    QList<int> m_sendLevels;
    int m_sent = 0;
    int m_windDownSteps = 0;
    // Time stamp of the last mouse event in milliseconds, plus the pauses added after clicks and
    // drags.
    int m_clock = 1;
    Qt::MouseButtons m_buttons;
    bool m_done = false;
    bool m_failed = false;
    QStringList m_recent;
    QPointer<QWidget> m_closeTarget;

    QMap<QString, int> m_shows;
    // Index in sequence of the furthest window reached. check() alone changes it, by one step at a
    // time.
    int m_stage = 0;
    int m_aboutShown = 0;
    int m_tableShown = 0;
    // The known messages in the order shown; sawShow() fails on others before they get here.
    QStringList m_messages;
    Ending m_ending = Ending::None;
    QString m_endingForm;
    // Set once check() has seen the terminate request; from then on candidate() treats a further
    // ending as a failure.
    bool m_endingSeen = false;
};

} // namespace

class tst_RandomPupil : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every row and drops the patterns after each, so the rule has to be
    // set anew here.
    void init()
    {
        // Any warning fails, except the offscreen platform's notes on what it
        // cannot do for Qt's own popups.
        QTest::failOnWarning(QRegularExpression(u"^(?!This plugin does not support )"_s));
    }

    void randomPupil_data();
    void randomPupil();
    void keyOutlivesItsWindow();
};

void tst_RandomPupil::randomPupil_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("events");
    const int events = envInt("PUPIL_EVENTS", 300);
    // A set PUPIL_SEED replaces the table by a single row, named for instance "seed 17".
    if (qEnvironmentVariableIsSet("PUPIL_SEED")) {
        const int seed = envInt("PUPIL_SEED", 1);
        QTest::addRow("seed %d", seed) << seed << events;
        return;
    }
    // Picked so that CI sees every ending, the About box, the code table and
    // a pupil who never gets past Form2.
    for (int seed : {1, 26, 28, 37, 52, 88, 94, 123})
        QTest::addRow("seed %d", seed) << seed << events;
}

void tst_RandomPupil::randomPupil()
{
    QFETCH(int, seed);
    QFETCH(int, events);
    lessonInitialize();
    // Made before the program runs, so that its filter is in place for the first window shown by
    // the run.
    Pupil pupil(seed, events);
    const LessonRun run = runLesson([&] { pupil.drive(); });
    // Needs the exit code, so it can only follow runLesson(). The summary and the file are written
    // after a failure too, with "failed" set in the JSON.
    pupil.finish(run);
    std::printf("%s\n", qPrintable(pupil.summary()));
    std::fflush(stdout);
    if (const QString path = qEnvironmentVariable("PUPIL_RESULT"); !path.isEmpty()) {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
        file.write(QJsonDocument(pupil.result()).toJson(QJsonDocument::Compact));
    }
}

// Alt closes a popup menu, and a label's context menu deletes itself when
// closed: the rest of the key goes to the window that has the focus then.
void tst_RandomPupil::keyOutlivesItsWindow()
{
    lessonInitialize();
    QWidget below;
    below.setFocusPolicy(Qt::StrongFocus);
    QList<QKeyCombination> heard;
    struct Ear : QObject {
        QList<QKeyCombination> *heard;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // Releases are left out, so the first entry is the first press that reached the window
            // below.
            if (event->type() == QEvent::KeyPress)
                heard->append(static_cast<QKeyEvent *>(event)->keyCombination());
            return false;
        }
    } ear;
    ear.heard = &heard;
    below.installEventFilter(&ear);
    below.show();
    // The window must be active and hold the focus before the menu opens, since it is to receive
    // the rest of the key.
    QVERIFY(QTest::qWaitForWindowActive(&below));
    below.setFocus();

    // The guarded pointer turns null when the menu is deleted, which is what the check after
    // typeKey() looks at.
    QPointer<QMenu> menu = new QMenu(&below);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(u"Копировать"_s);
    menu->popup(below.mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));

    typeKey(menu->windowHandle(), Qt::Key(0x0424), u"ф"_s, Qt::AltModifier);
    QVERIFY(!menu);
    // value(0) gives a default key if nothing was heard, so that case fails the comparison instead
    // of reading past the list.
    QCOMPARE(heard.value(0), QKeyCombination(Qt::AltModifier, Qt::Key(0x0424)));
}

// No QApplication is created here, as QTEST_MAIN would do. Both tests call lessonInitialize()
// before they touch a widget.
int main(int argc, char **argv)
{
    tst_RandomPupil test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_randompupil.moc"
