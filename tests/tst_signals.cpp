// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessonfacts.h"
#include "lessonrun.h"
#include "pupilactions.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit4.h"
#include "forms/Unit6.h"
#include "forms/Unit9.h"
#include "toolkit/actions.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"

#include <QApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The point that the lesson has reached when the signal goes out. The switch in
// signalEndsTheProgram() brings the program there by a pupil's actions or by showing the form
// directly.
enum class State { Intro, Quiz, MessageBox, LastMessageBox, AboutBox, CodeTable };

// Records every window that comes up once the signal has been sent.
class ShownAfterSignal : public QObject
{
public:
    // Installed on the application, the filter sees the events of every widget, so no window has
    // to be known beforehand. A QApplication must exist by now.
    ShownAfterSignal() { qApp->installEventFilter(this); }
    ~ShownAfterSignal() override { qApp->removeEventFilter(this); }

    // False while the test is still on its way to its state, so the windows opened on that way are
    // not recorded.
    bool sent = false;
    QStringList shown;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Child widgets get Show events too, and isWindow() leaves them out. The class name stands
        // in for a missing object name, so that a failed comparison still tells which window came
        // up.
        if (sent && e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow())
            shown << (o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName());
        return false;
    }
};

// Sends the signal to this process once a message box is up, from inside its loop.
void whenMessageBox(const std::function<void()> &action)
{
    // The call that opens a message box does not return while the box is up, so this timer has to
    // be started before that call. It has no parent and frees itself after its one use.
    auto timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped before the action, so that the action runs once even if events are handled
        // within it. Deleting the timer directly would destroy this lambda while it runs, hence
        // deleteLater().
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}

} // namespace

class tst_Signals : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The negative lookahead matches every warning that does not begin with the quoted words,
        // and a match fails the test. The setting lasts for one test run only, so it is made here
        // and not once at the start.
        QTest::failOnWarning(QRegularExpression(u"^(?!This plugin does not support )"_s));
        lessonInitialize();
    }

    void signalEndsTheProgram_data();
    void signalEndsTheProgram();
    void signalDuringStart_data();
    void signalDuringStart();
};

void tst_Signals::signalEndsTheProgram_data()
{
    QTest::addColumn<int>("signo");
    QTest::addColumn<State>("state");
    const struct {
        const char *name;
        int signo;
    } signals_[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    const struct {
        const char *name;
        State state;
    } states[] = {
        {"intro", State::Intro},
        {"quiz", State::Quiz},
        {"acceptance message", State::MessageBox},
        {"last acceptance message", State::LastMessageBox},
        {"About box", State::AboutBox},
        {"code table", State::CodeTable},
    };
    // Three signals in six states give 18 rows, such as "SIGINT in quiz".
    for (const auto &s : signals_) {
        for (const auto &st : states)
            QTest::addRow("%s in %s", s.name, st.name) << s.signo << st.state;
    }
}

// The signal ends the program from any state with exit code 0: every window
// closes, and none comes up after it, not even the window or the goodbye
// message that the interrupted handler would have shown next.
void tst_Signals::signalEndsTheProgram()
{
    QFETCH(int, signo);
    QFETCH(State, state);
    ShownAfterSignal watch;
    // The flag is set before the signal goes, so that a window shown in answer to it cannot slip
    // by unrecorded.
    const auto send = [&watch, signo] {
        watch.sent = true;
        ::kill(::getpid(), signo);
    };
    // A check that fails inside this lambda returns from the lambda only; the checks after
    // runLesson() still run.
    const LessonRun run = runLesson([&] {
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        switch (state) {
        case State::Intro:
            send();
            break;
        case State::Quiz:
            QTest::mouseClick(Form1->centralWidget(), Qt::LeftButton, {}, QPoint(5, 5));
            QVERIFY(QTest::qWaitForWindowExposed(Form2));
            send();
            break;
        case State::MessageBox:
            QTest::mouseClick(Form1->centralWidget(), Qt::LeftButton, {}, QPoint(5, 5));
            QVERIFY(QTest::qWaitForWindowExposed(Form2));
            // With exactly the boxes of the key ticked, Next brings the acceptance message, the
            // box that whenMessageBox() waits for.
            for (const QString &name : LessonFacts::lesson().quiz(u"Form2"_s).key())
                control<TCheckBox>(Form2, name)->setChecked(true);
            whenMessageBox(send);
            pressNext(Form2);
            break;
        case State::LastMessageBox:
            // The last quiz is shown directly, without going through the ones before it.
            Form1->Hide();
            Form5->Show();
            QVERIFY(QTest::qWaitForWindowExposed(Form5));
            for (const LessonFacts::Comparison &c : LessonFacts::lesson().comparisonQuiz.lists) {
                auto list = control<TComboBox>(Form5, c.list);
                list->setCurrentIndex(list->findText(c.word));
            }
            whenMessageBox(send);
            pressNext(Form5);
            break;
        case State::AboutBox:
            // Set up before the action is executed, for the same reason as with the message boxes:
            // the About box is modal.
            whenModal([&](QWidget *modal) {
                QCOMPARE(modal, ::AboutBox);
                send();
            });
            Form1->Action2->Execute();
            break;
        case State::CodeTable:
            Form1->Hide();
            Form5->Show();
            QVERIFY(QTest::qWaitForWindowExposed(Form5));
            whenModal([&](QWidget *modal) {
                QCOMPARE(modal, Form9);
                send();
            });
            QTest::mouseClick(Form5->Button2, Qt::LeftButton);
            break;
        }
        // Keeps handling events for up to five seconds, as the end may come only after send() has
        // returned.
        QTRY_VERIFY(Application->Terminated());
    });
    // Without this check, a run that never reached its state would pass the empty list below.
    QVERIFY(watch.sent);
    QVERIFY(run.ended);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(watch.shown, QStringList());
    QVERIFY(Application->Forms().isEmpty());
    // Also covers top-level widgets that are not among the application's forms, such as a message
    // box.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), w->metaObject()->className());
}

void tst_Signals::signalDuringStart_data()
{
    QTest::addColumn<int>("signo");
    QTest::addColumn<int>("count");
    QTest::newRow("SIGTERM") << SIGTERM << 1;
    QTest::newRow("SIGINT") << SIGINT << 1;
    QTest::newRow("SIGHUP, as a closed terminal sends it twice") << SIGHUP << 2;
    QTest::newRow("100 SIGTERM") << SIGTERM << 100;
}

// A signal caught before the event loop runs (the windows are being made)
// ends the program with 0 before any window shows.
void tst_Signals::signalDuringStart()
{
    QFETCH(int, signo);
    QFETCH(int, count);
    ShownAfterSignal watch;
    // Set from the start, since in this test no window at all may show.
    watch.sent = true;
    // By default each of these signals would kill the process, so their handlers must be in place
    // before this loop; init() has called lessonInitialize() by then.
    for (int i = 0; i < count; ++i)
        ::kill(::getpid(), signo);
    QCOMPARE(lessonMain(), 0);
    QVERIFY(Application->Terminated());
    QCOMPARE(watch.shown, QStringList());
    QVERIFY(Application->Forms().isEmpty());
}

// No QApplication is made here. It has to come from lessonInitialize() in init(), which runs
// before each test body but after the data function, so the data functions must do without it.
int main(int argc, char **argv)
{
    tst_Signals t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_signals.moc"
