// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessonfacts.h"
#include "lessonrun.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit4.h"
#include "forms/Unit9.h"
#include "toolkit/actions.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/menus.h"
#include "toolkit/rtflabel.h"

#include <QApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QAbstractTextDocumentLayout>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {

// Cyrillic keys are their capital letters' code points.
const Qt::Key keyEf = Qt::Key(0x0424);
// The two keys are the mnemonics of "&Файл" and "&Выход"; a change of either caption's marked
// letter needs a change here.
const Qt::Key keyVe = Qt::Key(0x0412);

// Compared word for word with the tooltip, so a new wording has to be entered here as well.
const QString introHint = QStringLiteral("Для продолжения щелкните кнопкой мыши или нажмите любую клавишу");

// Counts how often each window of the program is shown.
class ShowCounter : public QObject
{
public:
    // A filter on the application sees the events of all objects in its thread. It needs qApp,
    // which is why a counter is made in the tests, after init().
    ShowCounter() { qApp->installEventFilter(this); }
    ~ShowCounter() override { qApp->removeEventFilter(this); }

    // A window that was never shown has no entry, so keys() lists, in sorted order, exactly the
    // windows shown at least once.
    QMap<QString, int> shown;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Popups, tooltips and child widgets get Show events too; only the program's own windows
        // are counted.
        if (e->type() == QEvent::Show && qobject_cast<TForm *>(o))
            ++shown[o->objectName()];
        // Passes the event on, so that counting does not change what the program does.
        return false;
    }
};

QPoint screenCentre()
{
    // The centre of the whole screen, panels included. QRect rounds down: an 800 by 600 screen at
    // the origin gives (399, 299).
    return QGuiApplication::primaryScreen()->geometry().center();
}

void altEf()
{
    // sendKeyEvent takes the typed text beside the key; keyClick would have to derive it from the
    // key, which does not work for a Cyrillic one.
    QTest::sendKeyEvent(QTest::Click, Form1, keyEf, QStringLiteral("ф"), Qt::AltModifier);
}

bool centredOn(const QWidget *w, QPoint centre)
{
    // Allows two pixels each way for rounding. With the centre at (399, 299), a window centred at
    // (401, 298) passes and one at (402, 299) does not.
    const QPoint d = w->geometry().center() - centre;
    return qAbs(d.x()) <= 2 && qAbs(d.y()) <= 2;
}

} // namespace

// Each test starts the lesson afresh with runLesson and acts on it inside the lambda, which ends
// by closing a window or choosing the exit command. What must hold after the end (run.ended, the
// exit code, the windows shown) is checked outside. A failed check in a lambda returns from that
// lambda only, skipping the step that ends the program.
class tst_Intro : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Any warning fails, except the offscreen platform's notes on what it
        // cannot do for Qt's own popups (tooltips and menus raise themselves
        // and grab the keyboard).
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support )")));
        // Comes after failOnWarning, so that warnings from the set-up itself count as well.
        lessonInitialize();
    }

    void startupShowsTheIntroAlone();
    void introWindowAsDesigned();
    void handOver_data();
    void handOver();
    void altEfOpensTheMenu();
    void exitCommandEndsAtOnce();
    void closingTheIntroEnds();
    void closingTheFirstQuizEnds();
    void tooltip_data();
    void tooltip();
    void aboutBoxCloses_data();
    void aboutBoxCloses();
    void aboutBoxIgnoresEscape();
    void aboutBoxKeepsItsPlace();
};

void tst_Intro::startupShowsTheIntroAlone()
{
    // In place before the start, to catch a window that flashes up and is gone again before the
    // lambda looks.
    ShowCounter counter;
    const LessonRun run = runLesson([] {
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QCOMPARE(Application->Title, QStringLiteral("Буквоград"));
        QStringList order;
        for (TForm *f : Application->Forms())
            order << f->objectName();
        // The comparison is exact: a window added, dropped or created in another place in the
        // order fails here.
        QCOMPARE(order, QStringList({u"Form1"_s, u"Form2"_s, u"AboutBox"_s, u"Form9"_s, u"Form3"_s, u"Form4"_s, u"Form5"_s}));
        QCOMPARE(Application->MainForm(), Form1);
        QCOMPARE(visibleForms(), QStringList{u"Form1"_s});
        QVERIFY(centredOn(Form1, screenCentre()));
        // The intro and the quizzes carry the icon, and through them the
        // taskbar; the dialogs a blank one, so that no window manager puts
        // the owner's or its own in its place.
        QVERIFY(QApplication::windowIcon().isNull());
        const QIcon icon = Application->Icon;
        for (TForm *f : Application->Forms()) {
            const bool dialog = f == AboutBox || f == Form9;
            QVERIFY(!f->windowIcon().isNull());
            // Equal cache keys mean the same icon, not merely one that looks alike. The dialogs
            // must have a different one.
            QCOMPARE(f->windowIcon().cacheKey() == icon.cacheKey(), !dialog);
            const QImage picture = f->windowIcon().pixmap(QSize(32, 32)).toImage();
            // Stays true only while every pixel is fully transparent. A picture without pixels
            // would also count as blank, so the windows that carry the icon prove that drawing
            // works.
            bool blank = true;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    blank = blank && qAlpha(picture.pixel(x, y)) == 0;
            QCOMPARE(blank, dialog);
        }
        // The designed 32-pixel icon, and its 64-pixel drawing for a screen of twice the density.
        QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(32, 32), QSize(64, 64)}));
        // The size is in logical pixels and the second argument is the screen's density: 32 at
        // density 2.0 must give the 64-pixel drawing, not an enlarged 32-pixel one.
        QCOMPARE(icon.pixmap(QSize(32, 32), 1.0).size(), QSize(32, 32));
        QCOMPARE(icon.pixmap(QSize(32, 32), 2.0).size(), QSize(64, 64));
        // The exit command ends the run without any other window coming up, which the counter
        // confirms below.
        Form1->Action1->Execute();
    });
    QVERIFY(run.ended);
    QCOMPARE(run.exitCode, 0);
    // visibleForms() tells only what is on screen at one moment; this covers the whole run.
    QCOMPARE(counter.shown.keys(), QStringList{u"Form1"_s});
}

void tst_Intro::introWindowAsDesigned()
{
    const LessonRun run = runLesson([] {
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QCOMPARE(Form1->windowTitle(), LessonFacts::lesson().intro.title);
        // The designed size is that of the client area. The menu bar comes on top of it, so the
        // window itself is taller than 354.
        QCOMPARE(Form1->centralWidget()->size(), QSize(492, 354));
        QCOMPARE(Form1->centralWidget()->y(), Form1->menuBar()->height());
        // Equal limits make the window impossible to resize.
        QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
        const Qt::WindowFlags flags = Form1->windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

        // The name comes from the object's own meta-object, so a plain Qt widget in place of the
        // toolkit's class would show up here.
        QCOMPARE(Form1->RTFLabel1->metaObject()->className(), "TRTFLabel");
        QCOMPARE(Form1->StatusBar1->metaObject()->className(), "TStatusBar");
        QCOMPARE(Form1->ActionList1->metaObject()->className(), "TActionList");
        QCOMPARE(Form1->Action1->metaObject()->className(), "TAction");
        QCOMPARE(Form1->Action2->metaObject()->className(), "TAction");
        QCOMPARE(Form1->MainMenu1->metaObject()->className(), "TMainMenu");
        for (TMenuItem *item : {Form1->N1, Form1->N2, Form1->N3, Form1->N4})
            QCOMPARE(item->metaObject()->className(), "TMenuItem");

        // The panel reaches the right edge (16 + 476 = 492) and ends at y 265; the status bar
        // fills the last 19 pixels (335 + 19 = 354). The click points in handOver_data() depend on
        // these numbers.
        QCOMPARE(Form1->RTFLabel1->geometry(), QRect(16, 24, 476, 241));
        QCOMPARE(Form1->StatusBar1->geometry(), QRect(0, 335, 492, 19));
        QCOMPARE(Form1->StatusBar1->currentMessage(), QString());
        // The lesson is laid out in pixels: whatever the screen's DPI, the
        // long paragraph wraps into the same five lines and all fits.
        const QTextDocument *lesson = Form1->RTFLabel1->document();
        QVERIFY(lesson);
        // Blocks are numbered from 0, so 6 is the seventh of the nine and 3 the fourth.
        QCOMPARE(lesson->blockCount(), 9);
        QCOMPARE(lesson->findBlockByNumber(6).layout()->lineCount(), 5);
        // 241 is the panel's height; a taller document would be cut off at the bottom.
        QVERIFY(lesson->documentLayout()->documentSize().height() <= 241);
        QCOMPARE(lesson->findBlockByNumber(3).layout()->lineCount(), 1);
        // Without focus of its own, the panel cannot take the keys that are meant for the window.
        QCOMPARE(Form1->RTFLabel1->focusPolicy(), Qt::NoFocus);
        // QFontInfo reports the family really used, which can differ from the one the font asks
        // for.
        QCOMPARE(QFontInfo(Form1->font()).family(), drawnFamily(QStringLiteral("Liberation Sans")));
        // Also shows that the size was set in pixels: for a font sized in points pixelSize() is
        // -1.
        QCOMPARE(Form1->font().pixelSize(), 11);

        // The "Файл" menu: "О программе...", a separator, "&Выход".
        const QList<QAction *> bar = Form1->MainMenu1->actions();
        QCOMPARE(bar.size(), 1);
        QCOMPARE(bar.first()->text(), QStringLiteral("&Файл"));
        const QList<QAction *> items = Form1->N1->actions();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.at(0)->text(), QStringLiteral("О программе..."));
        QVERIFY(items.at(1)->isSeparator());
        QCOMPARE(items.at(2)->text(), QStringLiteral("&Выход"));
        // The names do not follow the order in the menu: N4 is the first entry, N2 the separator
        // and N3 the last.
        QCOMPARE(Form1->N4->item(), items.at(0));
        QCOMPARE(Form1->N2->item(), items.at(1));
        QCOMPARE(Form1->N3->item(), items.at(2));
        Form1->Close();
    });
    QVERIFY(run.ended);
}

// How the pupil acts on the intro window.
enum class Act { LeftClick, RightClick, MiddleClick, Key };
// Needed for the enum to serve as a data column.
Q_DECLARE_METATYPE(Act)

void tst_Intro::handOver_data()
{
    QTest::addColumn<Act>("act");
    // Key rows leave this and the point empty; mouse rows have 0 for the key.
    QTest::addColumn<QString>("where"); // "panel", "client" or "status"
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("handsOver");

    const int none = Qt::NoModifier;
    QTest::newRow("left click on the lesson panel") << Act::LeftClick << "panel" << QPoint(200, 100) << 0 << none << true;
    // x 8 lies left of the panel, which starts at 16. In the next row y 300 lies between the
    // panel's end at 265 and the status bar's start at 335.
    QTest::newRow("left click on the margin left of the panel") << Act::LeftClick << "client" << QPoint(8, 100) << 0 << none << true;
    QTest::newRow("left click between panel and status bar") << Act::LeftClick << "client" << QPoint(250, 300) << 0 << none << true;
    QTest::newRow("left click on the status bar") << Act::LeftClick << "status" << QPoint(100, 9) << 0 << none << false;
    QTest::newRow("right click on the panel") << Act::RightClick << "panel" << QPoint(200, 100) << 0 << none << false;
    QTest::newRow("right click on the margin") << Act::RightClick << "client" << QPoint(8, 100) << 0 << none << false;
    QTest::newRow("middle click on the panel") << Act::MiddleClick << "panel" << QPoint(200, 100) << 0 << none << false;

    // Keys that type a character hand over, and so do Escape, Backspace and Ctrl+letter, which
    // yield control characters. Arrows, function keys and bare modifiers do not, nor do Tab,
    // Delete and Alt+letter.
    const QList<std::tuple<const char *, int, int, bool>> keys = {
        {"space", Qt::Key_Space, none, true},
        {"Enter", Qt::Key_Return, none, true},
        {"keypad Enter", Qt::Key_Enter, int(Qt::KeypadModifier), true},
        {"Escape", Qt::Key_Escape, none, true},
        {"Backspace", Qt::Key_Backspace, none, true},
        {"letter", Qt::Key_K, none, true},
        {"digit", Qt::Key_7, none, true},
        {"punctuation", Qt::Key_Comma, none, true},
        {"Ctrl+letter", Qt::Key_C, int(Qt::ControlModifier), true},
        {"arrow", Qt::Key_Left, none, false},
        {"function key", Qt::Key_F1, none, false},
        {"F10", Qt::Key_F10, none, false},
        {"Insert", Qt::Key_Insert, none, false},
        {"Delete", Qt::Key_Delete, none, false},
        {"Home", Qt::Key_Home, none, false},
        {"Page Down", Qt::Key_PageDown, none, false},
        {"Shift", Qt::Key_Shift, none, false},
        {"Ctrl", Qt::Key_Control, none, false},
        {"Tab", Qt::Key_Tab, none, false},
        {"Alt+letter", Qt::Key_Q, int(Qt::AltModifier), false},
    };
    for (const auto &[name, key, mods, hands] : keys)
        QTest::newRow(name) << Act::Key << "" << QPoint() << key << mods << hands;
}

void tst_Intro::handOver()
{
    QFETCH(Act, act);
    QFETCH(QString, where);
    QFETCH(QPoint, at);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, handsOver);

    ShowCounter counter;
    const LessonRun run = runLesson([&] {
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        // For key rows the choice falls through to the central widget, but the target is then not
        // used.
        QWidget *target = where == u"panel" ? static_cast<QWidget *>(Form1->RTFLabel1)
                          : where == u"status" ? static_cast<QWidget *>(Form1->StatusBar1)
                                              : Form1->centralWidget();
        if (where == u"client")
            QVERIFY(!target->childAt(at)); // really the bare client area
        switch (act) {
        case Act::LeftClick:
            QTest::mouseClick(target, Qt::LeftButton, {}, at);
            break;
        case Act::RightClick:
            QTest::mouseClick(target, Qt::RightButton, {}, at);
            break;
        case Act::MiddleClick:
            QTest::mouseClick(target, Qt::MiddleButton, {}, at);
            break;
        case Act::Key:
            // Sent to the window itself, whichever widget has the focus.
            QTest::keyClick(Form1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            break;
        }
        // Gives a wrong hand-over the chance to happen before the negative check below, which does
        // not wait.
        QCoreApplication::processEvents();
        if (handsOver) {
            // Form2 alone: the intro must be gone as well, not just covered.
            QTRY_COMPARE(visibleForms(), QStringList{u"Form2"_s});
            QVERIFY(QTest::qWaitForWindowExposed(Form2));
        } else {
            QCOMPARE(visibleForms(), QStringList{u"Form1"_s});
        }
        // Closes whichever window is up at this point; closing either one has to end the program.
        QWidget *top = handsOver ? static_cast<QWidget *>(Form2) : Form1;
        top->close();
    });
    QVERIFY(run.ended);
    QCOMPARE(run.exitCode, 0);
    // value() gives 0 for a window without an entry. Together the two counts rule out a second
    // hand-over and a return of the intro.
    QCOMPARE(counter.shown.value(u"Form2"_s), handsOver ? 1 : 0);
    QCOMPARE(counter.shown.value(u"Form1"_s), 1);
}

void tst_Intro::altEfOpensTheMenu()
{
    const LessonRun run = runLesson([] {
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        altEf();
        // Waits for the popup, since the next key is sent to the menu and not to the window.
        QTRY_VERIFY(Form1->N1->isVisible());
        QCOMPARE(visibleForms(), QStringList{u"Form1"_s});
        // Escape would hand over if it reached the intro, so the check after it also shows that
        // the menu kept the key to itself.
        QTest::keyClick(Form1->N1, Qt::Key_Escape);
        QTRY_VERIFY(!Form1->N1->isVisible());
        QCOMPARE(visibleForms(), QStringList{u"Form1"_s});
        // The menu's "Выход" by keyboard, as a pupil would leave.
        altEf();
        QTRY_VERIFY(Form1->N1->isVisible());
        // In an open menu the letter alone picks the entry, without Alt. This ends the program, so
        // the lambda closes nothing.
        QTest::sendKeyEvent(QTest::Click, Form1->N1, keyVe, QStringLiteral("в"), Qt::NoModifier);
    });
    QVERIFY(run.ended);
    QCOMPARE(run.exitCode, 0);
}

void tst_Intro::exitCommandEndsAtOnce()
{
    ShowCounter counter;
    // Stands ready throughout the run; its empty list afterwards shows that leaving asked no
    // question.
    MessageAnswerer answers;
    const LessonRun run = runLesson([] {
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        // Triggers the menu entry's own action, so the link from the entry to the exit command is
        // tested too.
        Form1->N3->item()->trigger();
    });
    QVERIFY(run.ended);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(counter.shown.keys(), QStringList{u"Form1"_s});
    QVERIFY(answers.texts.isEmpty());
}

void tst_Intro::closingTheIntroEnds()
{
    MessageAnswerer answers;
    const LessonRun run = runLesson([] {
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        Form1->close(); // as the title-bar close button does
    });
    QVERIFY(run.ended);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(answers.texts.isEmpty());
}

void tst_Intro::closingTheFirstQuizEnds()
{
    const LessonRun run = runLesson([] {
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QTest::mouseClick(Form1->RTFLabel1, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(Form2));
        // The intro is only hidden by now, so it is this flag on the quiz that has to make its
        // closing end the program.
        QVERIFY(Form2->ExitOnClose);
        Form2->close();
        QVERIFY(!Form2->isVisible());
    });
    QVERIFY(run.ended);
    QCOMPARE(run.exitCode, 0);
}

void tst_Intro::tooltip_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QPoint>("at");
    // The same three areas as in handOver_data(); the hint has to be the same over each.
    QTest::newRow("over the lesson panel") << "panel" << QPoint(100, 100);
    QTest::newRow("over the bare client area") << "client" << QPoint(8, 100);
    QTest::newRow("over the status bar") << "status" << QPoint(100, 9);
}

void tst_Intro::tooltip()
{
    QFETCH(QString, where);
    QFETCH(QPoint, at);
    const LessonRun run = runLesson([&] {
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QWidget *w = where == u"panel" ? static_cast<QWidget *>(Form1->RTFLabel1)
                     : where == u"status" ? static_cast<QWidget *>(Form1->StatusBar1)
                                         : Form1->centralWidget();
        // The tooltip is shared by the whole application, so one left over from an earlier row
        // would make the wait below meaningless.
        QVERIFY(!QToolTip::isVisible());
        // Sent directly, which spares the hover delay. The local and the global position must name
        // the same point.
        QHelpEvent help(QEvent::ToolTip, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), introHint);
        // The hint belongs in the tooltip alone and must not turn up in the status bar.
        QCOMPARE(Form1->StatusBar1->currentMessage(), QString());
        Form1->Close();
    });
    QVERIFY(run.ended);
}

enum class AboutClose { OkClick, Enter, Space, TitleBar };
Q_DECLARE_METATYPE(AboutClose)

void tst_Intro::aboutBoxCloses_data()
{
    QTest::addColumn<AboutClose>("how");
    QTest::addColumn<int>("result");
    // The three ways that go through the OK button give mrOk; closing by the title bar counts as
    // cancelling.
    QTest::newRow("OK clicked") << AboutClose::OkClick << int(mrOk);
    QTest::newRow("Enter") << AboutClose::Enter << int(mrOk);
    QTest::newRow("space on the focused OK") << AboutClose::Space << int(mrOk);
    QTest::newRow("title-bar close") << AboutClose::TitleBar << int(mrCancel);
}

void tst_Intro::aboutBoxCloses()
{
    QFETCH(AboutClose, how);
    QFETCH(int, result);
    const LessonRun run = runLesson([&] {
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        bool seen = false;
        // Set up before the box is opened, because the trigger below returns only once the box has
        // closed. The lambda may therefore use the locals by reference.
        whenModal([&](QWidget *modal) {
            seen = modal == AboutBox;
            QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
            QCOMPARE(AboutBox->windowTitle(), QStringLiteral("About"));
            QCOMPARE(AboutBox->centralWidget()->size(), QSize(298, 213));
            QVERIFY(centredOn(AboutBox, screenCentre()));
            // The row for the space key relies on this: space presses the button that has the
            // focus.
            QCOMPARE(QApplication::focusWidget(), AboutBox->OKButton);
            // The 32-pixel picture is stretched to the label's 65 by 57, so its proportions
            // change; this is the design, not a slip.
            QCOMPARE(AboutBox->ProgramIcon->size(), QSize(65, 57));
            QVERIFY(AboutBox->ProgramIcon->hasScaledContents());
            QCOMPARE(AboutBox->ProgramIcon->pixmap().size(), QSize(32, 32));
            switch (how) {
            case AboutClose::OkClick:
                QTest::mouseClick(AboutBox->OKButton, Qt::LeftButton);
                break;
            case AboutClose::Enter:
                // Sent to the window rather than the button, so the window itself must turn Enter
                // into OK.
                QTest::keyClick(AboutBox, Qt::Key_Return);
                break;
            case AboutClose::Space:
                QTest::keyClick(AboutBox->OKButton, Qt::Key_Space);
                break;
            case AboutClose::TitleBar:
                AboutBox->close();
                break;
            }
        });
        Form1->N4->item()->trigger();
        // Fails if the lambda never ran or another window was the modal one.
        QVERIFY(seen);
        QCOMPARE(AboutBox->ModalResult(), result);
        QVERIFY(!AboutBox->isVisible());
        // Closing this box must not end the program, unlike closing the intro or a quiz.
        QVERIFY(!Application->Terminated());
        QCOMPARE(visibleForms(), QStringList{u"Form1"_s});
        // The intro still hands over.
        QTest::mouseClick(Form1->RTFLabel1, Qt::LeftButton);
        QTRY_COMPARE(visibleForms(), QStringList{u"Form2"_s});
        Form2->close();
    });
    QVERIFY(run.ended);
    QCOMPARE(run.exitCode, 0);
}

void tst_Intro::aboutBoxIgnoresEscape()
{
    const LessonRun run = runLesson([] {
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        // Starts as false, so the test also fails if the lambda never runs.
        bool stillOpen = false;
        whenModal([&](QWidget *) {
            QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
            // Tried on the window and on its focused button, since either could react to the key.
            QTest::keyClick(AboutBox, Qt::Key_Escape);
            QTest::keyClick(AboutBox->OKButton, Qt::Key_Escape);
            QCoreApplication::processEvents();
            stillOpen = AboutBox->isVisible();
            // The box has to be closed here, or Execute() below would not return.
            QTest::mouseClick(AboutBox->OKButton, Qt::LeftButton);
        });
        Form1->Action2->Execute();
        QVERIFY(stillOpen);
        Form1->Close();
    });
    QVERIFY(run.ended);
}

void tst_Intro::aboutBoxKeepsItsPlace()
{
    const LessonRun run = runLesson([] {
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        // Well away from the middle of the screen, where the box first opens, so a box centred
        // again cannot pass for one that kept its place.
        const QPoint moved(40, 30);
        whenModal([&](QWidget *) {
            QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
            AboutBox->move(moved);
            QTest::mouseClick(AboutBox->OKButton, Qt::LeftButton);
        });
        Form1->Action2->Execute();
        // Starts as (0, 0), which differs from moved: if the second lambda does not run, the
        // comparison fails.
        QPoint reopenedAt;
        // Each opening needs its own call, made before that opening.
        whenModal([&](QWidget *) {
            QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
            reopenedAt = AboutBox->pos();
            // Read the position first, then close: the comparison has to wait until Execute() has
            // returned.
            AboutBox->close();
        });
        Form1->Action2->Execute();
        QCOMPARE(reopenedAt, moved);
        Form1->Close();
    });
    QVERIFY(run.ended);
}

int main(int argc, char **argv)
{
    // No application is created here; init() has the program set itself up through
    // lessonInitialize().
    tst_Intro test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_intro.moc"
