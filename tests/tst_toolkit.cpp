// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessonfacts.h"
#include "lessonrun.h"
#include "testforms.h"

#include "app/lesson.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"
#include "forms/Unit5.h"
#include "forms/Unit6.h"
#include "forms/Unit9.h"
#include "toolkit/application.h"
#include "toolkit/controlinterfaces.h"
#include "toolkit/controls.h"
#include "toolkit/fonts.h"
#include "toolkit/messagebox.h"
#include "toolkit/pictures.h"
#include "toolkit/placement.h"
#include "desktop/fontconfig.h"
#include "desktop/platform.h"
#include "toolkit/rtflabel.h"
#include "toolkit/windowmanager.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMenu>
#include <QStatusBar>
#include <QTextBlock>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryFile>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

// Tests that look at one behaviour build a small form from testforms.h or a bare widget, while
// those that must hold for the whole lesson go through its seven real windows. Each test builds
// its own objects. What they share is the application, set up once in initTestCase().
class tst_Toolkit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void loadErrors_data();
    void loadErrors();
    void eventsBoundByName();
    void inheritedHandlersBound();
    void exceptionInHandlerShownAndLoopGoesOn();
    void closeActionDecides_data();
    void closeActionDecides();
    void characterKeys_data();
    void characterKeys();
    void windowedControlsStandAbove();
    void everyControlClassLoads();
    void controlDefaults();
    void controlFonts_data();
    void controlFonts();
    void fontsResolve_data();
    void fontsResolve();
    void fontsFromTheDesignFolderOnly();
    void fontconfigOfTheUserKept_data();
    void fontconfigOfTheUserKept();
    void everyTextHasItsGlyphs();
    void everyLessonFits();
    void messageBoxAsDesigned();
    void messageReadAsAlert_data();
    void messageReadAsAlert();
    void rtfLabelReadAloud();
    void rtfLabelPressedLikeAClick();
    void listChosenByAssistiveSelection();
    void platformChosen_data();
    void platformChosen();
    void buttonName_data();
    void buttonName();
    void framesEvenAtAnyScale_data();
    void framesEvenAtAnyScale();
    void picturesAsDrawn_data();
    void picturesAsDrawn();
    void damagedPictureRefused_data();
    void damagedPictureRefused();
    void centredFramePosition_data();
    void centredFramePosition();
};

// Runs once, before the first data function, so the tables may already ask for drawn fonts and
// lesson texts. The title set here is the caption that the message box tests expect.
void tst_Toolkit::initTestCase()
{
    lessonInitialize();
    Application->Title = QStringLiteral("Буквоград");
}

// Any warning that does not begin with the quoted words fails the test. It is set again for every
// row, as it lapses when a test function ends.
void tst_Toolkit::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support )")));
}

// The number picks the form class in loadErrors(). The text is the name that the error has to
// mention, so that whoever edits a definition can find the faulty entry.
void tst_Toolkit::loadErrors_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("a handler name with no handler") << 0 << "Button1Clicked";
    QTest::newRow("a handler of the wrong signature") << 1 << "FormClose";
    QTest::newRow("an event the control does not have") << 2 << "OnChange";
}

void tst_Toolkit::loadErrors()
{
    QFETCH(int, which);
    QFETCH(QString, mentions);
    QString message;
    // Each form is expected to throw from its constructor, in which case new gives the memory back
    // and delete is not reached. If a form loads after all, the message stays empty and the check
    // at the end fails.
    try {
        switch (which) {
        case 0:
            delete new TMissingHandlerForm;
            break;
        case 1:
            delete new TWrongSignatureForm;
            break;
        case 2:
            delete new TUnknownEventForm;
            break;
        }
    } catch (const Exception &e) {
        message = QString::fromUtf8(e.what());
    }
    QVERIFY2(message.contains(mentions), qPrintable(message));
}

// Both class names and handler calls are checked: the controls must be of the toolkit's classes,
// and a handler must be found by the name that the definition gives it.
void tst_Toolkit::eventsBoundByName()
{
    TTestForm form;
    QCOMPARE(form.Button1->metaObject()->className(), "TButton");
    QCOMPARE(form.Bevel1->metaObject()->className(), "TBevel");
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // The point (150, 110) lies near the lower right corner of the 200 x 120 client area, where
    // the form itself takes the click. The right click that follows must add nothing, so one call
    // is expected from two clicks.
    QTest::mouseClick(form.centralWidget(), Qt::LeftButton, {}, QPoint(150, 110));
    QTest::mouseClick(form.centralWidget(), Qt::RightButton, {}, QPoint(150, 110));
    QCOMPARE(form.calls, QStringList{u"FormClick:TestForm"_s});
    QVERIFY(!form.calls.contains(u"Unbound"_s));
    form.hide();
}

// The click and the close go to handlers found through a derived form. The entry "base FormClose"
// shows that a handler declared in the base class is bound as well.
void tst_Toolkit::inheritedHandlersBound()
{
    TInheritedHandlersForm form;
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.centralWidget(), Qt::LeftButton, {}, QPoint(150, 110));
    form.Close();
    QCOMPARE(form.calls, QStringList({u"FormClick"_s, u"base FormClose"_s}));
}

void tst_Toolkit::exceptionInHandlerShownAndLoopGoesOn()
{
    TTestForm form;
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Has to exist before the click, since the error box waits for an answer. It stays for both
    // clicks, so its lists grow from one entry to two.
    MessageAnswerer answers;
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // Waited for rather than compared at once, because the box may come up only when the loop next
    // handles events.
    QTRY_COMPARE(answers.texts, QStringList{u"Сбой в обработчике"_s});
    QVERIFY(answers.anyCritical);
    QCOMPARE(answers.captions, QStringList{u"Буквоград"_s});
    // The loop went on: the next click is handled the same way.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QTRY_COMPARE(answers.texts.size(), 2);
    QCOMPARE(form.calls, QStringList({u"Button1Click:Button1"_s, u"Button1Click:Button1"_s}));
    form.hide();
}

// The close action travels as an int and is cast back to TCloseAction in the test, so the column
// needs no type of its own.
void tst_Toolkit::closeActionDecides_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("caHide hides") << int(caHide) << true;
    QTest::newRow("caNone keeps the window") << int(caNone) << false;
}

void tst_Toolkit::closeActionDecides()
{
    QFETCH(int, action);
    QFETCH(bool, hidden);
    TTestForm form;
    // Set before Close(), because the form's FormClose handler hands this value on as its
    // decision.
    form.closeAction = TCloseAction(action);
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Close();
    // The handler runs once whichever action it picks; only the visibility afterwards differs.
    QCOMPARE(form.calls, QStringList{u"FormClose"_s});
    QCOMPARE(!form.isVisible(), hidden);
    QVERIFY(!Application->Terminated()); // not the main window
    form.hide();
}

// Each row is a key press as Qt reports it, with the character expected from it. The text that Qt
// gives is not enough to tell: Tab and Delete carry one and yet yield no character.
void tst_Toolkit::characterKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("character"); // empty: no character-key event

    const int none = Qt::NoModifier;
    QTest::newRow("letter") << int(Qt::Key_A) << none << "a" << "a";
    // Qt has no named constant for this key and reports the code of the capital letter, U+0424,
    // while the text holds the small one. The character has to come from the text.
    QTest::newRow("Cyrillic letter") << 0x0424 << none << "ф" << "ф";
    QTest::newRow("digit") << int(Qt::Key_5) << none << "5" << "5";
    QTest::newRow("space") << int(Qt::Key_Space) << none << " " << " ";
    QTest::newRow("Enter") << int(Qt::Key_Return) << none << "\r" << "\r";
    QTest::newRow("Escape") << int(Qt::Key_Escape) << none << "\x1b" << "\x1b";
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << "\b" << "\b";
    // With Ctrl held, a letter gives its place in the alphabet: B is the second, hence 0x02, even
    // though the event has no text to take it from.
    QTest::newRow("Ctrl+B, with no text") << int(Qt::Key_B) << int(Qt::ControlModifier) << "" << "\x02";
    // AltGr arrives as Ctrl and Alt together. The result follows the key and not the text: E is
    // the fifth letter, so 0x05 comes out and not the euro sign.
    QTest::newRow("AltGr letter") << int(Qt::Key_E) << int(Qt::ControlModifier | Qt::AltModifier) << "€" << "\x05";
    QTest::newRow("Tab") << int(Qt::Key_Tab) << none << "\t" << "";
    QTest::newRow("Delete sends DEL") << int(Qt::Key_Delete) << none << "\x7f" << "";
    // Alt without Ctrl yields nothing, although the event carries the text "f".
    QTest::newRow("Alt+letter") << int(Qt::Key_F) << int(Qt::AltModifier) << "f" << "";
    QTest::newRow("arrow") << int(Qt::Key_Up) << none << "" << "";
    QTest::newRow("F1") << int(Qt::Key_F1) << none << "" << "";
}

void tst_Toolkit::characterKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, character);
    // The event is built by hand and passed straight to the function, so no window or keyboard
    // focus plays a part.
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    const QChar c = characterOfKey(event);
    // A null QChar means no character. It is turned into an empty string explicitly, as
    // QString(QChar()) would be one character long and never equal an empty column.
    QCOMPARE(c.isNull() ? QString() : QString(c), character);
}

void tst_Toolkit::windowedControlsStandAbove()
{
    TTestForm form;
    // Created first, the bevel is below the label; the button, created
    // before the label, still stands above it.
    const QObjectList order = form.centralWidget()->children();
    // Qt paints siblings in the order of the children list, so a higher index stands above. The
    // expected order is bevel, label, button, which is not the order in which they were created.
    QVERIFY(order.indexOf(form.Bevel1) < order.indexOf(form.Label1));
    QVERIFY(order.indexOf(form.Label1) < order.indexOf(form.Button1));
    // childAt() returns the topmost child at a point, so this confirms by position what the list
    // says by order.
    QCOMPARE(form.centralWidget()->childAt(20, 20), form.Button1);
    QCOMPARE(form.centralWidget()->childAt(8, 40), form.Label1);
}

// A control class that does not state its load step through
// Toolkit::Control would be left unloaded without a word: every control of
// the lesson's windows does.
namespace {

// The lesson's seven windows, each built from its definition.
std::vector<std::unique_ptr<TForm>> lessonWindows()
{
    // The vector owns the windows, and each call builds a new set, so a test cannot see what
    // another one did to them.
    std::vector<std::unique_ptr<TForm>> windows;
    windows.push_back(std::make_unique<TForm1>());
    windows.push_back(std::make_unique<TAboutBox>());
    windows.push_back(std::make_unique<TForm2>());
    windows.push_back(std::make_unique<TForm3>());
    windows.push_back(std::make_unique<TForm4>());
    windows.push_back(std::make_unique<TForm5>());
    windows.push_back(std::make_unique<TForm9>());
    return windows;
}

// A lesson given to a label as a window's definition gives it: the file its
// RichText names, read at the window's load.
void loadLesson(TRTFLabel *label, const QByteArray &rtf)
{
    // The file is removed when this function returns, so the label has to read it within Loaded()
    // and cannot come back to it later.
    QTemporaryFile file;
    // A failed check here leaves only this helper. The caller goes on with a label that has not
    // been given the lesson.
    QVERIFY(file.open());
    QCOMPARE(file.write(rtf), rtf.size());
    // Closing writes out what is still buffered; without it the label, which opens the file by
    // name, could find it short.
    file.close();
    // The property comes first and Loaded() second, as Loaded() is the step that acts on the
    // values set before it.
    label->setProperty("RichText", file.fileName());
    label->Loaded();
}

} // namespace

void tst_Toolkit::everyControlClassLoads()
{
    const std::vector<std::unique_ptr<TForm>> windows = lessonWindows();
    // Menu items and action lists are built by the menu and hold no definition of their own.
    const QByteArrayList holders = {"TMenuItem", "TActionList"};
    // Collects each class once, however many controls have it. The count at the end keeps the loop
    // from passing without having looked at anything, and it has to be changed along with the
    // definitions when they gain or lose a kind of control.
    QSet<QByteArray> classes;
    for (const auto &window : windows) {
        for (QWidget *w : window->findChildren<QWidget *>()) {
            const QByteArray name = w->metaObject()->className();
            // The toolkit's classes start with T and Qt's own with Q, which leaves out the helper
            // widgets that Qt makes inside menus and lists.
            if (!name.startsWith('T') || holders.contains(name))
                continue;
            classes << name;
            // Asks at run time whether the object is also a Toolkit::Control, whatever its widget
            // base. The message names the class and the object that failed.
            QVERIFY2(dynamic_cast<Toolkit::Control *>(w), (name + ' ' + w->objectName().toLatin1()).constData());
        }
    }
    // Every kind of control of the definitions was seen.
    QCOMPARE(classes.size(), 11);
}

void tst_Toolkit::controlDefaults()
{
    TTestForm form;
    // A label fills its background unless told otherwise, so it hides what lies beneath it.
    QVERIFY(form.Label1->autoFillBackground());
    QCOMPARE(form.Label1->textFormat(), Qt::PlainText);
    // The quotes and the "<" must come through as they are. Were the label to take its text for
    // rich text, "<" could begin a tag.
    QCOMPARE(form.Label1->text(), QStringLiteral("\"A\"<\"Z\""));
    // AutoSize fits the label to its text when it is first shown, not before.
    const int designed = form.Label1->width();
    // Makes sure that the designed width differs from the width of the text; if the two were
    // equal, the check after Show() would prove nothing.
    QVERIFY(designed != form.Label1->fontMetrics().horizontalAdvance(form.Label1->text()));
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.Label1->width(), form.Label1->fontMetrics().horizontalAdvance(form.Label1->text()));
    QCOMPARE(form.Label1->font().pixelSize(), 13);
    QCOMPARE(form.Label1->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    // The list starts with nothing chosen, and Text() is then empty rather than the first item.
    QCOMPARE(form.ComboBox1->currentIndex(), -1);
    QCOMPARE(form.ComboBox1->Text(), QString());
    QVERIFY(!form.ComboBox1->isEditable());
    form.ComboBox1->setCurrentIndex(1);
    QCOMPARE(form.ComboBox1->Text(), QStringLiteral("ЛОЖЬ"));
    // The designed size is that of the client area, without frame or menu bar.
    QCOMPARE(form.centralWidget()->size(), QSize(200, 120));
    QCOMPARE(form.font().pixelSize(), 11);
}

void tst_Toolkit::controlFonts_data()
{
    // The control is looked up by its object name in the test, so these strings have to match the
    // names in the test form.
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    // The form's own font is MS Sans Serif of 11 pixels, upright and regular.
    QTest::newRow("a height alone") << "Label1" << 13 << false << false;
    QTest::newRow("a style alone") << "Label2" << 11 << true << true;
    QTest::newRow("no font of its own") << "ComboBox1" << 11 << false << false;
}

// A control takes the parts of a font that its definition names, and the
// rest from its window.
void tst_Toolkit::controlFonts()
{
    QFETCH(QString, control);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    TTestForm form;
    auto w = form.findChild<QWidget *>(control);
    QVERIFY(w);
    // QFontInfo tells which font is really used, whereas QFont would only repeat what was asked
    // for.
    const QFontInfo info(w->font());
    // The form asks for MS Sans Serif, so the family found shows that the replacement works for a
    // control's font too.
    QCOMPARE(info.family(), drawnFamily(u"Liberation Sans"_s));
    QCOMPARE(info.pixelSize(), pixelSize);
    QCOMPARE(info.bold(), bold);
    QCOMPARE(info.italic(), italic);
}

// Five face names that a definition may use and the family each has to be drawn in: three go to
// the sans family and two to the serif one.
void tst_Toolkit::fontsResolve_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("family");
    QTest::newRow("MS Sans Serif") << "MS Sans Serif" << drawnFamily(u"Liberation Sans"_s);
    QTest::newRow("Arial") << "Arial" << drawnFamily(u"Liberation Sans"_s);
    QTest::newRow("System") << "System" << drawnFamily(u"Liberation Sans"_s);
    QTest::newRow("Times New Roman") << "Times New Roman" << drawnFamily(u"Liberation Serif"_s);
    QTest::newRow("Times New Roman Cyr") << "Times New Roman Cyr" << drawnFamily(u"Liberation Serif"_s);
}

void tst_Toolkit::fontsResolve()
{
    QFETCH(QString, face);
    QFETCH(QString, family);
    // Both weights are tried, since a family could be found in its regular weight and still lack a
    // bold one.
    for (bool bold : {false, true}) {
        QFont font = Toolkit::designFont(face, 15);
        font.setBold(bold);
        const QFontInfo info(font);
        QCOMPARE(info.family(), family);
        QCOMPARE(info.bold(), bold);
        QCOMPARE(info.pixelSize(), 15);
    }
}

// The program gives fontconfig only the folder of its design families, so
// no other family can stand in for one.
void tst_Toolkit::fontsFromTheDesignFolderOnly()
{
    QStringList families = QFontDatabase::families();
    // Sorted so that the comparison does not depend on the order in which the families are listed.
    families.sort();
    // Beside them, only the generic names Qt gives them.
    QCOMPARE(families.join(u", "_s), u"Liberation Mono, Liberation Sans, Liberation Serif, Monospace, Sans Serif, Serif"_s);
}

// Each row sets one variable alone, so each of the three has to be enough by itself to keep the
// program from using its own folder.
void tst_Toolkit::fontconfigOfTheUserKept_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::newRow("FONTCONFIG_FILE") << QByteArray("FONTCONFIG_FILE");
    QTest::newRow("FONTCONFIG_PATH") << QByteArray("FONTCONFIG_PATH");
    QTest::newRow("FONTCONFIG_SYSROOT") << QByteArray("FONTCONFIG_SYSROOT");
}

// A configuration that the user points fontconfig at is left as it is.
void tst_Toolkit::fontconfigOfTheUserKept()
{
    QFETCH(QByteArray, variable);
    qputenv(variable.constData(), "");
    const bool used = Desktop::useDesignFontFolder();
    // Unset before the result is checked, as a failed check returns at once and would leave the
    // variable set for the tests that follow.
    qunsetenv(variable.constData());
    QVERIFY(!used);
}

// Only the design families are there to draw with, so a character that
// their files lack would be drawn as an empty box: every text of every
// window, its documents, menus, status bar and lists, has its glyphs.
void tst_Toolkit::everyTextHasItsGlyphs()
{
    const std::vector<std::unique_ptr<TForm>> windows = lessonWindows();
    // Hints and message boxes are drawn in the program's own font.
    const QFont programFont = Toolkit::designFont(lessonIdentity().fontName, lessonIdentity().fontHeight);
    // Gaps are gathered and reported together at the end, so one run lists every character that
    // lacks a glyph.
    QStringList missing;
    int characters = 0;
    const auto check = [&](const QString &text, const QFont &font, const QString &where) {
        const QFontMetrics metrics(font);
        // Goes by whole code points. In UTF-16 a character above U+FFFF takes two units, neither
        // of which could be looked up in the font.
        for (const char32_t c : text.toUcs4()) {
            // Spaces and control characters have nothing to draw, and "&" marks the access key in
            // menus and buttons.
            if (QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control || c == u'&')
                continue;
            // Counted after the skip, so the total at the end speaks of characters really looked
            // up.
            ++characters;
            if (!metrics.inFontUcs4(c))
                missing << u"%1: U+%2 in %3"_s.arg(where).arg(uint(c), 4, 16, QLatin1Char('0')).arg(QFontInfo(font).family());
        }
    };
    for (const auto &window : windows) {
        // Searches at all depths, which also reaches the menus and the status bar. The casts below
        // are tried in turn, and the first that fits decides where the text comes from.
        for (QWidget *w : window->findChildren<QWidget *>()) {
            const QString where = window->objectName() + u'.' + w->objectName();
            if (auto *label = qobject_cast<QLabel *>(w))
                check(label->text(), label->font(), where);
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                check(button->text(), button->font(), where);
            else if (auto *list = qobject_cast<QComboBox *>(w)) {
                // All items are checked, not just the chosen one, as a freshly loaded list may
                // show none.
                for (int i = 0; i < list->count(); ++i)
                    check(list->itemText(i), list->font(), where);
            } else if (auto *menu = qobject_cast<QMenu *>(w)) {
                for (QAction *action : menu->actions())
                    check(action->text(), menu->font(), where);
            } else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
                for (QAction *action : bar->actions())
                    check(action->text(), bar->font(), where);
            } else if (auto *status = qobject_cast<QStatusBar *>(w)) {
                check(status->currentMessage(), status->font(), where);
            } else if (auto *rich = qobject_cast<TRTFLabel *>(w)) {
                // One document can mix fonts, so the text is taken fragment by fragment, each with
                // the font of its own format and not with that of the label.
                for (QTextBlock b = rich->document()->begin(); b.isValid(); b = b.next()) {
                    for (auto f = b.begin(); !f.atEnd(); ++f)
                        check(f.fragment().text(), f.fragment().charFormat().font(), where);
                }
            }
            // Outside the chain above, because any kind of widget may have a hint.
            check(w->toolTip(), programFont, where + u" hint"_s);
        }
    }
    const LessonFacts::Messages &messages = LessonFacts::lesson().messages;
    for (const QString &message : {messages.accepted, messages.retry, messages.goodbye})
        check(message, programFont, u"message"_s);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
    // Guards against windows that load without their texts, in which nothing would be missing
    // either.
    QVERIFY(characters > 1000);
}

// The lessons were written to fill their labels: drawn in a family of
// other metrics, their last lines fall below the label's edge.
void tst_Toolkit::everyLessonFits()
{
    const std::vector<std::unique_ptr<TForm>> windows = lessonWindows();
    QStringList cut;
    int lessons = 0;
    for (const auto &window : windows) {
        for (TRTFLabel *label : window->findChildren<TRTFLabel *>()) {
            const QTextDocument *document = label->document();
            // A label that has no document has no lesson to measure and is not counted.
            if (!document)
                continue;
            ++lessons;
            // Empty paragraphs at the end show nothing.
            QTextBlock last = document->lastBlock();
            // Steps back over blank paragraphs. It stops at the first block of the document even
            // if that one is blank too.
            while (last.previous().isValid() && last.text().trimmed().isEmpty())
                last = last.previous();
            // Only the bottom of the last block with text matters, as blocks follow one another
            // downwards from the top of the document.
            const qreal height = document->documentLayout()->blockBoundingRect(last).bottom();
            // A text that ends exactly at the edge still fits. One that ends at 205 in a label 200
            // pixels high is listed with both figures.
            if (height > label->height())
                cut << u"%1.%2: %3 px in %4"_s.arg(window->objectName(), label->objectName())
                           .arg(height).arg(label->height());
        }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    // The number of labels that hold a document. Without it, lessons that failed to load would
    // count as fitting.
    QCOMPARE(lessons, 10);
}

void tst_Toolkit::messageBoxAsDesigned()
{
    // Made before ShowMessage(), which returns only when the box has been closed; here that is
    // done with Escape. The lists can therefore be compared right after the call.
    MessageAnswerer answers(Dismiss::Escape);
    const QString &retry = LessonFacts::lesson().messages.retry;
    ShowMessage(retry);
    QCOMPARE(answers.texts, QStringList{retry});
    QCOMPARE(answers.captions, QStringList{u"Буквоград"_s});
    QVERIFY(answers.allPlain);
}

void tst_Toolkit::messageReadAsAlert_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("acceptance") << LessonFacts::lesson().messages.accepted;
    QTest::newRow("retry") << LessonFacts::lesson().messages.retry;
    QTest::newRow("goodbye") << LessonFacts::lesson().messages.goodbye;
}

// Checks both ways of showing a text, ShowMessage() and ShowException(), for how a screen reader
// is told of them.
void tst_Toolkit::messageReadAsAlert()
{
    QFETCH(QString, text);
    {
        // This answerer lives in its own block, so it is gone before the second one is made and
        // just one of them answers each box.
        MessageAnswerer answers;
        ShowMessage(text);
        QCOMPARE(answers.texts, QStringList{text});
        QVERIFY(answers.allAlerts);
    }
    // The error box is read the same way.
    MessageAnswerer errors;
    ShowException(Exception(text));
    QVERIFY(errors.anyCritical);
    QVERIFY(errors.allAlerts);
}

void tst_Toolkit::rtfLabelReadAloud()
{
    // The window is not shown: the accessible interface can be asked for without that. It owns the
    // label.
    QWidget window;
    auto label = new TRTFLabel(&window);
    label->setGeometry(0, 0, 300, 80);
    label->setToolTip(QStringLiteral("Подсказка"));
    // A centred heading, an empty paragraph, then a line spread with spaces.
    loadLesson(label, "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset204 Arial;}}"
               "\\qc \\'cf\\'f0\\'e8\\'ec\\'e5\\'f0:\\par\\par\\ql    A1$=\"\\'f2\\'e5\\'ea\\'f1\\'f2\"      \\par}");
    // Kept for the whole test, also across the second loading below, so it must read the label
    // anew each time it is asked.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::StaticText);
    // The name is tidied for reading aloud: the empty paragraph is gone, the spaces around the
    // second line are cut, and the paragraphs are joined by one line break.
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Пример:\nA1$=\"текст\""));
    // The hint goes into the description, leaving the name to the lesson's text.
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Подсказка"));
    QVERIFY(!iface->state().focusable);
    // Checked in both directions: the label names the window as its parent, and the window finds
    // the label among its children.
    QCOMPARE(iface->parent(), QAccessible::queryAccessibleInterface(&window));
    QVERIFY(iface->parent()->indexOfChild(iface) >= 0);

    loadLesson(label, "{\\rtf1\\ansi A\\par B\\par}");
    // The same interface now gives the new text, so the name is not a copy taken at the first
    // loading.
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("A\nB"));
    // Nothing a pupil sees has changed.
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
}

void tst_Toolkit::rtfLabelPressedLikeAClick()
{
    QWidget window;
    auto label = new TRTFLabel(&window);
    loadLesson(label, "{\\rtf1\\ansi A\\par}");
    // The interface is fetched before OnClick is set. The later check on the same interface shows
    // that the list of actions follows the handler.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label);
    QVERIFY(iface && iface->actionInterface());
    // Nothing to press while a click does nothing.
    QVERIFY(!iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    int clicks = 0;
    // Counts only a call whose sender is the label, so a click passed on with a wrong sender would
    // leave the count at 0.
    label->OnClick = [&](TObject *sender) { clicks += sender == label; };
    QCOMPARE(iface->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // After the answer to the reader, as a click of its own.
    QCOMPARE(clicks, 0);
    // Lets the loop run until the postponed click arrives.
    QTRY_COMPARE(clicks, 1);
}

// Follows one list through three situations: opened and closed without a choice, selected while
// closed, and selected while open. Only the second may change the current item.
void tst_Toolkit::listChosenByAssistiveSelection()
{
    QWidget window;
    auto list = new TComboBox(&window);
    list->addItems({QStringLiteral("ИСТИНА"), QStringLiteral("ЛОЖЬ")});
    list->setCurrentIndex(-1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The selection of the popup's view, which is separate from the current index of the list
    // itself. Assistive tools act on the former, and the test does the same.
    QItemSelectionModel *selection = list->view()->selectionModel();

    // Opened and closed again, nothing chosen.
    list->showPopup();
    QTRY_VERIFY(list->view()->isVisible());
    list->hidePopup();
    QTRY_VERIFY(!list->view()->isVisible());
    // Opening the popup may highlight an item, but that must not count as a choice.
    QCOMPARE(list->currentIndex(), -1);

    // Closed: selecting an item, as AT-SPI's toggle of it does, chooses it.
    selection->select(list->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
    // Row 1 was selected in the view, and the list has taken it over as its own text.
    QCOMPARE(list->Text(), QStringLiteral("ЛОЖЬ"));

    // Open: the selection follows the pointer over the items, and only a
    // click or Enter chooses.
    list->showPopup();
    QTRY_VERIFY(list->view()->isVisible());
    selection->select(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    // Row 0 is selected in the open popup, yet the list still holds the item of row 1.
    QCOMPARE(list->Text(), QStringLiteral("ЛОЖЬ"));
    list->hidePopup();
}

void tst_Toolkit::platformChosen_data()
{
    // The three inputs are handed over as values and not read from the environment, so each
    // desktop can be tried on any machine. An empty result means that the program names no
    // platform itself.
    QTest::addColumn<QByteArray>("asked");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("chosen");
    QTest::newRow("Wayland desktop with XWayland: X11, Wayland if X does not answer")
        << QByteArray() << QByteArray(":0") << QByteArray("wayland-0") << QByteArray("xcb;wayland");
    // With no Wayland socket there is nothing to fall back on, so the answer is xcb alone and not
    // the list of two that Qt would try in turn.
    QTest::newRow("X11 desktop") << QByteArray() << QByteArray(":0") << QByteArray() << QByteArray("xcb");
    QTest::newRow("Wayland only") << QByteArray() << QByteArray() << QByteArray("wayland-0") << QByteArray("wayland");
    QTest::newRow("the user's choice stands")
        << QByteArray("wayland") << QByteArray(":0") << QByteArray("wayland-0") << QByteArray();
    QTest::newRow("no display: Qt's own choice") << QByteArray() << QByteArray() << QByteArray() << QByteArray();
}

void tst_Toolkit::platformChosen()
{
    QFETCH(QByteArray, asked);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, chosen);
    QCOMPARE(Desktop::preferredPlatform(asked, display, wayland), chosen);
}

// A sign such as ">" says little when read aloud, so the hint takes its place, but only if there
// is one. A caption that is a word stays the name even beside a hint.
void tst_Toolkit::buttonName_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("name");
    QTest::newRow("a sign with a hint is named by the hint") << ">" << "Дальше" << "Дальше";
    QTest::newRow("a word with a hint keeps its caption") << "Коды" << "Таблица кодов" << "Коды";
    QTest::newRow("a sign without a hint keeps its caption") << ">" << "" << ">";
}

void tst_Toolkit::buttonName()
{
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QString, name);
    TButton button;
    button.setText(caption);
    // Set before Loaded(), the step at which the button works out its name from caption and hint.
    if (!hint.isEmpty())
        button.setProperty("Hint", hint);
    button.Loaded();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&button);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), name);
    // Only the name given to assistive tools may differ; the caption drawn on the button stays as
    // it was.
    QCOMPARE(button.text(), caption);
}

void tst_Toolkit::framesEvenAtAnyScale_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<bool>("raised");
    // Three scales, each lowered and raised, give six rows. The scale of 1.5 is the hard one, as
    // one pixel then has no whole number of device pixels.
    for (qreal scale : {1.0, 1.5, 2.0}) {
        QTest::addRow("lowered at %g", scale) << scale << false;
        QTest::addRow("raised at %g", scale) << scale << true;
    }
}

// Each edge of a frame is one line, as thick as one pixel scales to (at 1.5,
// two device pixels), on every side alike.
void tst_Toolkit::framesEvenAtAnyScale()
{
    QFETCH(qreal, scale);
    QFETCH(bool, raised);
    TBevel bevel;
    // No style is set for the lowered rows, so they also check that lowered is the default.
    if (raised)
        bevel.setProperty("Style", QStringLiteral("bsRaised"));
    bevel.Loaded();
    bevel.resize(481, 161);
    // The image is measured in device pixels. The odd sides make the scaled size fall between two
    // pixels: at 1.5, 481 x 161 becomes 721.5 x 241.5 and is rounded to 722 x 242.
    QImage image(QSize(qRound(481 * scale), qRound(161 * scale)), QImage::Format_RGB32);
    // Lets the bevel go on drawing in its own 481 x 161 units while the painter scales them to the
    // image.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    bevel.render(&image);

    const QRgb light = bevel.palette().color(QPalette::Light).rgb();
    const QRgb dark = bevel.palette().color(QPalette::Dark).rgb();
    // The light falls from the top left: a raised frame is light there and dark at the bottom
    // right, a lowered one the other way round.
    const QRgb topLeft = raised ? light : dark;
    const QRgb bottomRight = raised ? dark : light;
    const int thick = qMax(1, qRound(scale));
    const int w = image.width();
    const int h = image.height();
    // Runs of a colour from each edge inwards, through the middle of the edge.
    const auto run = [&](QPoint from, QPoint step, QRgb colour) {
        // Counting starts at the outermost pixel and ends at the first of another colour, so an
        // edge that is set in, missing or of the wrong colour gives 0.
        int n = 0;
        for (QPoint at = from; image.rect().contains(at) && image.pixel(at) == colour; at += step)
            ++n;
        return n;
    };
    // All four edges are measured against the same thickness. At 1.5 the first run starts at x =
    // 361, far from the corners where two edges meet.
    QCOMPARE(run({w / 2, 0}, {0, 1}, topLeft), thick);
    QCOMPARE(run({0, h / 2}, {1, 0}, topLeft), thick);
    QCOMPARE(run({w / 2, h - 1}, {0, -1}, bottomRight), thick);
    QCOMPARE(run({w - 1, h / 2}, {-1, 0}, bottomRight), thick);
}

void tst_Toolkit::picturesAsDrawn_data()
{
    // Each row names one pixel of one picture, with the side of the square picture it lies in.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("side");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("colour");
    const QString icon = u":/images/MAINICON.rgba"_s, icon64 = u":/images/MAINICON-64.rgba"_s,
                  emblem = u":/images/ProgramIcon.rgba"_s;
    QTest::newRow("the icon's ground") << icon << 32 << QPoint(0, 0) << qRgba(0, 0, 0, 0);
    QTest::newRow("the icon's A") << icon << 32 << QPoint(8, 5) << qRgba(0, 0, 0, 255);
    QTest::newRow("the 64-pixel icon's A") << icon64 << 64 << QPoint(17, 11) << qRgba(0, 0, 0, 255);
    QTest::newRow("the emblem's ground") << emblem << 32 << QPoint(0, 0) << qRgb(192, 192, 192);
    // Pure blue here and pure red in the next row would trade places if the red and blue channels
    // were swapped. One point lies near the top and the other near the bottom, so a picture read
    // upside down is noticed too.
    QTest::newRow("the emblem's blue A") << emblem << 32 << QPoint(9, 4) << qRgb(0, 0, 255);
    QTest::newRow("the emblem's red line") << emblem << 32 << QPoint(6, 28) << qRgb(255, 0, 0);
}

// The pictures come out as make_images.py draws them: each channel in its
// place, rows from the top.
void tst_Toolkit::picturesAsDrawn()
{
    QFETCH(QString, file);
    QFETCH(int, side);
    QFETCH(QPoint, at);
    QFETCH(QRgb, colour);
    const QImage picture = Toolkit::readPicture(file);
    // Checked before the pixel is read, since a point is only valid within a picture of the
    // expected size.
    QCOMPARE(picture.size(), QSize(side, side));
    QCOMPARE(picture.pixel(at), colour);
}

// Starts from a real icon and spoils its length, so that nothing but the length can be the reason
// for the refusal.
void tst_Toolkit::damagedPictureRefused_data()
{
    QFile file(u":/images/MAINICON.rgba"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    // The first eight bytes hold the size and each pixel takes four. For the 32 x 32 icon that
    // makes 8 + 4096 = 4104 bytes; the two rows after this one have 4100 and 4108.
    QTest::newRow("its size alone") << whole.first(8);
    QTest::newRow("a pixel short") << whole.chopped(4);
    QTest::newRow("a pixel too many") << whole + QByteArray(4, '\0');
}

void tst_Toolkit::damagedPictureRefused()
{
    QFETCH(QByteArray, bytes);
    QTemporaryFile file;
    QVERIFY(file.open());
    QCOMPARE(file.write(bytes), bytes.size());
    // Closed so that all the bytes are in the file before readPicture() opens it by name.
    file.close();
    QVERIFY(Toolkit::readPicture(file.fileName()).isNull());
}

void tst_Toolkit::centredFramePosition_data()
{
    // Sizes and places are in fractions of a pixel, the areas in whole ones, since halves arise
    // from centring as well as from scaling.
    QTest::addColumn<QSizeF>("outer");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QPointF>("topLeft");

    const QRect screen(0, 0, 1280, 1024);
    // A panel of 30 pixels at the top leaves 1024 - 30 = 994 pixels of height to work with.
    const QRect belowPanel(0, 30, 1280, 994);
    // The intro's frame under openbox: 492 x 372 and 1, 1, 20, 1 around it.
    QTest::newRow("fits, odd height") << QSizeF(494, 393) << screen << screen << QPointF(393, 315.5);
    // Centred in the other window and not on the screen: 393 + (494 - 148) / 2 = 566 and 315 +
    // (393 - 234) / 2 = 394.5.
    QTest::newRow("over another window") << QSizeF(148, 234) << QRect(393, 315, 494, 393) << screen
                                         << QPointF(566, 394.5);
    // The area begins at x = 1280, which has to be added: 1280 + (1024 - 300) / 2 = 1642. This
    // place is outside the work area given, but the frame is small enough for it and is not moved.
    QTest::newRow("off the screen's origin") << QSizeF(300, 200) << QRect(1280, 0, 1024, 768) << screen
                                             << QPointF(1642, 284);
    // At two device pixels to one, a frame of odd device pixels is half a
    // pixel wide: the place is kept to the half, not rounded.
    QTest::newRow("half pixels") << QSizeF(493.5, 381.5) << QRect(0, 0, 640, 512) << QRect(0, 0, 640, 512)
                                 << QPointF(73.25, 65.25);
    // At three device pixels to one the quizzes outgrow a 1280 x 1024 screen.
    QTest::newRow("too wide") << QSizeF(1478, 900) << screen << screen << QPointF(0, 62);
    // Each direction is decided by itself. The width fits and is centred at 393; the height of
    // 1137 exceeds 994, so the frame starts at the top of the work area, 30, instead of at -56.5.
    QTest::newRow("too tall, below a panel") << QSizeF(494, 1137) << screen << belowPanel << QPointF(393, 30);
    QTest::newRow("too large both ways") << QSizeF(1478, 1137) << screen << belowPanel << QPointF(0, 30);
}

// The whole frame centred in the area; what does not fit the work area keeps
// its top left (title bar, close button, menu) on it.
void tst_Toolkit::centredFramePosition()
{
    // Plain numbers go in and come out, so no window is shown and the window manager has no say in
    // the result.
    QFETCH(QSizeF, outer);
    QFETCH(QRect, area);
    QFETCH(QRect, workArea);
    QFETCH(QPointF, topLeft);
    QCOMPARE(Toolkit::centredFramePosition(outer, area, workArea), topLeft);
}

// Makes no QApplication itself. qExec() calls initTestCase() first, and lessonInitialize() there
// has to provide what the widgets and fonts in the tests need.
int main(int argc, char **argv)
{
    tst_Toolkit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_toolkit.moc"
