// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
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

void check(std::initializer_list<std::pair<TCheckBox *, bool>> key)
{
    for (const auto &[box, checked] : key)
        box->SetChecked(checked);
}

void choose(TComboBox *list, const QString &word)
{
    list->setCurrentIndex(list->findText(word));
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
auto isBox(const char16_t *text)
{
    return [text](QObject *o) {
        QMessageBox *box = activeBox();
        return box && o == box && box->text() == QStringView(text);
    };
}

const char16_t accepted[] = u"Молодец. Вы справились с заданием.";
const char16_t goodbye[] = u"Программа закончена. До свидания.";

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
    return {
        {"intro_key_to_form2", {}, [] { QTest::keyClick(Form1, Qt::Key_Space); }, is(Form2)},
        {"form2_next_to_box",
         [] {
             check({{Form2->CheckBox1, false}, {Form2->CheckBox2, true}, {Form2->CheckBox3, true},
                    {Form2->CheckBox4, false}, {Form2->CheckBox5, true}, {Form2->CheckBox6, false},
                    {Form2->CheckBox7, true}, {Form2->CheckBox8, false}, {Form2->CheckBox9, false},
                    {Form2->CheckBox10, true}, {Form2->CheckBox11, false}, {Form2->CheckBox12, false},
                    {Form2->CheckBox13, true}, {Form2->CheckBox14, false}, {Form2->CheckBox15, true}});
         },
         click([] { return Form2->Button1; }), isBox(accepted)},
        {"box_ok_to_form3", {}, clickBoxButton, is(Form3)},
        {"form3_next_to_box",
         [] {
             check({{Form3->CheckBox1, true}, {Form3->CheckBox2, true}, {Form3->CheckBox3, false},
                    {Form3->CheckBox4, true}, {Form3->CheckBox9, true}, {Form3->CheckBox5, true},
                    {Form3->CheckBox6, false}, {Form3->CheckBox7, false}, {Form3->CheckBox8, true},
                    {Form3->CheckBox10, true}, {Form3->CheckBox11, false}, {Form3->CheckBox12, true},
                    {Form3->CheckBox13, false}, {Form3->CheckBox14, false}, {Form3->CheckBox15, true},
                    {Form3->CheckBox16, false}, {Form3->CheckBox17, false}, {Form3->CheckBox18, true}});
         },
         click([] { return Form3->Button1; }), isBox(accepted)},
        {"box_ok_to_form4", {}, clickBoxButton, is(Form4)},
        {"form4_next_to_box",
         [] {
             check({{Form4->CheckBox1, false}, {Form4->CheckBox2, false}, {Form4->CheckBox3, true},
                    {Form4->CheckBox4, true}, {Form4->CheckBox9, true}, {Form4->CheckBox5, false},
                    {Form4->CheckBox6, false}, {Form4->CheckBox7, true}, {Form4->CheckBox8, false},
                    {Form4->CheckBox10, true}, {Form4->CheckBox16, false}, {Form4->CheckBox17, true}});
         },
         click([] { return Form4->Button1; }), isBox(accepted)},
        {"box_ok_to_form5", {}, clickBoxButton, is(Form5)},
        {"codes_to_table", {}, click([] { return Form5->Button2; }), is(Form9)},
        // What the title bar's close button does.
        {nullptr, {}, [] {
             QCloseEvent close;
             QCoreApplication::sendEvent(Form9->windowHandle(), &close);
         }, {}},
        {"form5_next_to_box",
         [] {
             const QString yes = QStringLiteral("ИСТИНА");
             const QString no = QStringLiteral("ЛОЖЬ");
             choose(Form5->ComboBox1, yes);
             choose(Form5->ComboBox2, no);
             choose(Form5->ComboBox3, yes);
             choose(Form5->ComboBox4, no);
             choose(Form5->ComboBox5, no);
             choose(Form5->ComboBox6, no);
             choose(Form5->ComboBox7, no);
             choose(Form5->ComboBox8, no);
             choose(Form5->ComboBox9, no);
             choose(Form5->ComboBox10, yes);
         },
         click([] { return Form5->Button1; }), isBox(accepted)},
        {"box_ok_to_goodbye_box", {}, clickBoxButton, isBox(goodbye)},
        {nullptr, {}, clickBoxButton, {}},
    };
}

} // namespace

int main(int, char **)
{
    Application->Initialize();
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
