// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessonfacts.h"
#include "lessonrun.h"
#include "pupilactions.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit6.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/rtflabel.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const LessonFacts::Lesson &facts()
{
    return LessonFacts::lesson();
}

// What a screen reader can speak: at least one letter or digit.
bool speakable(const QString &s)
{
    // So ">" is not speakable, while "OK" is; an empty string is not either.
    return std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The result points into tree, so the list must outlive it and stay unchanged. An object without a
// node gives nullptr.
const AccessibleNode *nodeOf(const QList<AccessibleNode> &tree, const QObject *object)
{
    for (const AccessibleNode &n : tree) {
        if (n.object == object)
            return &n;
    }
    return nullptr;
}

bool hasNode(const QList<AccessibleNode> &tree, QAccessible::Role role, const QString &name)
{
    // Role and name must match on the same node, and the name exactly.
    return std::any_of(tree.begin(), tree.end(),
                       [&](const AccessibleNode &n) { return n.role == role && n.name == name; });
}

QString describe(const AccessibleNode &n)
{
    // Text for failure messages. A node need not have an object behind it, so a missing one is
    // written as "?".
    return u"%1 (role %2) \"%3\""_s.arg(n.object ? n.object->objectName() : u"?"_s).arg(int(n.role)).arg(n.name);
}

using Named = QList<std::pair<QAccessible::Role, QString>>;

} // namespace

// Lets Named travel through QTest's data table, which stores its cells by meta-type. It must stand
// outside the anonymous namespace.
Q_DECLARE_METATYPE(Named)

class tst_Access : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void lessonReadAloud_data();
    void lessonReadAloud();
    void windowTree_data();
    void windowTree();
    void listsNamedByTheirComparisons();
    void messagesReadAsAlerts();
};

void tst_Access::init()
{
    // The negative lookahead lets through only warnings that start with the given words; any other
    // text matches and fails the test. QTest drops the pattern after each test function, so it is
    // set again here every time.
    QTest::failOnWarning(QRegularExpression(u"^(?!This plugin does not support )"_s));
}

void tst_Access::lessonReadAloud_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("label");
    // The expected accessible description. Only the intro panel has one, and the empty strings
    // below are checked too: the other panels must have none.
    QTest::addColumn<QString>("description");

    QTest::newRow("intro") << u"Form1"_s << u"RTFLabel1"_s << facts().introHint;
    QTest::newRow("naming") << u"Form2"_s << u"RTFLabel1"_s << QString();
    QTest::newRow("values") << u"Form3"_s << u"RTFLabel1"_s << QString();
    QTest::newRow("joining") << u"Form4"_s << u"RTFLabel1"_s << QString();
    QTest::newRow("comparing") << u"Form5"_s << u"RTFLabel1"_s << QString();
    QTest::newRow("code table heading") << u"Form9"_s << u"RTFLabel1"_s << QString();
    // The table is split into two halves of 13 rows, each a letter panel beside a code panel: A to
    // M are 65 to 77, so N starts at 78 and Z is 90.
    QTest::newRow("code table, letters A to M") << u"Form9"_s << u"RTFLabel2"_s << QString();
    QTest::newRow("code table, codes 65 to 77") << u"Form9"_s << u"RTFLabel3"_s << QString();
    QTest::newRow("code table, letters N to Z") << u"Form9"_s << u"RTFLabel4"_s << QString();
    QTest::newRow("code table, codes 78 to 90") << u"Form9"_s << u"RTFLabel5"_s << QString();
}

void tst_Access::lessonReadAloud()
{
    QFETCH(QString, form);
    QFETCH(QString, label);
    QFETCH(QString, description);
    const QString &text = facts().lessonLabel(form, label).text;
    // Without this an empty expected text would match a panel that reads as nothing.
    QVERIFY(!text.isEmpty());
    const LessonRun run = runLesson([&] {
        // The fetched variable form hides the function of that name, hence the "::".
        TForm *window = ::form(form);
        QVERIFY(window);
        auto panel = window->findChild<TRTFLabel *>(label);
        QVERIFY(panel);
        // Reached through the window's tree, as a screen reader walks it.
        const QList<AccessibleNode> tree = accessibleTree(window);
        const AccessibleNode *node = nodeOf(tree, panel);
        QVERIFY(node);
        QCOMPARE(node->role, QAccessible::StaticText);
        QCOMPARE(node->name, text);
        QCOMPARE(node->description, description);
    });
    // A failed check inside the lambda returns from the lambda alone, so the test function has to
    // stop itself here.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(run.exitCode, 0);
}

void tst_Access::windowTree_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QAccessible::Role>("role");
    // Nodes that must be present, not the whole tree; other nodes do not matter here.
    QTest::addColumn<Named>("named");

    // Shared by the three quizzes that show the same instruction. Form5 has its own wording and a
    // second button, so its row is written out.
    const Named quiz = {{QAccessible::Button, facts().nextButton},
                        {QAccessible::StaticText, u"Отметьте правильные варианты"_s}};
    QTest::newRow("Form1") << u"Form1"_s << QAccessible::Dialog
                           << Named{{QAccessible::MenuItem, u"Файл"_s}};
    QTest::newRow("Form2") << u"Form2"_s << QAccessible::Dialog << quiz;
    QTest::newRow("AboutBox") << u"AboutBox"_s << QAccessible::Dialog
                              << Named{{QAccessible::Button, u"OK"_s},
                                       {QAccessible::StaticText, u"Product Name: Lettora"_s},
                                       {QAccessible::StaticText, u"Version 1.0"_s}};
    QTest::newRow("Form9") << u"Form9"_s << QAccessible::Dialog
                           << Named{{QAccessible::StaticText, u"Коды символов"_s}};
    QTest::newRow("Form3") << u"Form3"_s << QAccessible::Dialog << quiz;
    QTest::newRow("Form4") << u"Form4"_s << QAccessible::Dialog << quiz;
    QTest::newRow("Form5") << u"Form5"_s << QAccessible::Dialog
                           << Named{{QAccessible::Button, facts().nextButton},
                                    {QAccessible::Button, u"Коды"_s},
                                    {QAccessible::StaticText, u"Укажите правильные ответы"_s}};
}

void tst_Access::windowTree()
{
    QFETCH(QString, form);
    QFETCH(QAccessible::Role, role);
    QFETCH(Named, named);
    const LessonRun run = runLesson([&] {
        TForm *window = ::form(form);
        QVERIFY(window);
        const QList<AccessibleNode> tree = accessibleTree(window);
        QVERIFY(!tree.isEmpty());
        // The tree starts at the window itself, and its name must be the title.
        QCOMPARE(tree.first().object, window);
        QCOMPARE(tree.first().role, role);
        QCOMPARE(tree.first().name, window->windowTitle());

        for (const auto &[r, name] : named)
            QVERIFY2(hasNode(tree, r, name), qPrintable(name));

        // Every control of the window is in the tree, read as the pupil sees it.
        const QList<QWidget *> widgets = window->findChildren<QWidget *>();
        int controls = 0;
        for (QWidget *w : widgets) {
            // May be null. Only the branches for known kinds of control insist on a node, so plain
            // containers may be absent from the tree.
            const AccessibleNode *node = nodeOf(tree, w);
            if (auto box = qobject_cast<TCheckBox *>(w)) {
                QVERIFY2(node, qPrintable(w->objectName()));
                QCOMPARE(node->role, QAccessible::CheckBox);
                QCOMPARE(node->name, box->Caption());
            } else if (auto label = qobject_cast<TLabel *>(w)) {
                QVERIFY2(node, qPrintable(w->objectName()));
                QCOMPARE(node->role, QAccessible::StaticText);
                QCOMPARE(node->name, label->Caption());
            } else if (auto button = qobject_cast<TButton *>(w)) {
                QVERIFY2(node, qPrintable(w->objectName()));
                QCOMPARE(node->role, QAccessible::Button);
                // A button that shows just a sign must be named by its tooltip, while one with a
                // readable caption such as "Коды" keeps that caption as its name.
                QCOMPARE(node->name, speakable(button->text()) ? button->text() : button->toolTip());
            } else if (qobject_cast<TRTFLabel *>(w) || qobject_cast<TComboBox *>(w)) {
                QVERIFY2(node, qPrintable(w->objectName()));
            } else {
                // Skips the count below, which is of recognised controls only.
                continue;
            }
            ++controls;
        }
        // Guards against passing because no control was recognised and the loop checked nothing.
        QVERIFY(controls > 0);

        // Whatever takes the keyboard has a name; a button's says what it does (no ">").
        for (const AccessibleNode &n : tree) {
            // isVisibleTo asks whether the widget would show if the window did. Plain isVisible
            // would be false throughout a hidden window, and this loop would then check nothing.
            auto w = qobject_cast<QWidget *>(n.object);
            if (!w || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window))
                continue;
            QVERIFY2(!n.name.trimmed().isEmpty(), qPrintable(describe(n)));
            if (n.role == QAccessible::Button)
                QVERIFY2(speakable(n.name), qPrintable(describe(n)));
        }
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(run.exitCode, 0);
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// The value Orca 48 speaks for a combo box, given as an object attribute.
static QString valueText(QAccessibleInterface *iface)
{
    QAccessibleAttributesInterface *attributes = iface->attributesInterface();
    if (!attributes)
        return QString();
    const QVariant custom = attributes->attributeValue(QAccessible::Attribute::Custom);
    // If the variant holds no such hash, value() gives an empty one, so a missing attribute comes
    // back as an empty string and fails the caller's comparison.
    return custom.value<QHash<QString, QString>>().value(QStringLiteral("valuetext"));
}
#endif

void tst_Access::listsNamedByTheirComparisons()
{
    const LessonRun run = runLesson([] {
        // Goes straight to the last quiz, without answering the ones before it.
        Form1->Hide();
        Form5->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Form5));
        const QList<TLabel *> labels = Form5->findChildren<TLabel *>();
        int lists = 0;
        for (TLabel *label : labels) {
            // The buddy is what ties a comparison to its list. Labels with no buddy, or with one
            // that is not a list, are passed over.
            auto list = qobject_cast<TComboBox *>(label->buddy());
            if (!list)
                continue;
            ++lists;
            // Qt owns the interface and keeps it in its cache, so it is not deleted here.
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(list);
            QVERIFY(iface);
            QCOMPARE(iface->role(), QAccessible::ComboBox);
            // Nothing chosen: the comparison itself names the list.
            QCOMPARE(iface->text(QAccessible::Name), label->Caption());
            // The value stays empty until something is chosen, while the text interface already
            // gives the "no answer" wording. The two must not be confused.
            QCOMPARE(iface->text(QAccessible::Value), QString());
            // Its text is what a screen reader says of its answer.
            QAccessibleTextInterface *text = iface->textInterface();
            QVERIFY(text);
            QCOMPARE(text->text(0, text->characterCount()), facts().noAnswer);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
            QCOMPARE(valueText(iface), facts().noAnswer);
#endif
            // The label stays the list's label whatever is chosen (AT-SPI "labelled by").
            QTest::keyClick(list, Qt::Key_Down);
            // One press of Down on a list with no choice must land on the first word, and each way
            // of reading the list must then give that same word.
            const QString &first = facts().comparisonQuiz.words.first();
            QCOMPARE(list->Text(), first);
            QCOMPARE(iface->text(QAccessible::Value), first);
            QCOMPARE(text->text(0, text->characterCount()), first);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
            QCOMPARE(valueText(iface), first);
#endif
            // Exactly one label, and the very object whose buddy led here; its name must still be
            // the comparison, not the chosen word.
            const auto labelledBy = iface->relations(QAccessible::Label);
            QCOMPARE(labelledBy.size(), 1);
            QCOMPARE(labelledBy.first().first->object(), label);
            QCOMPARE(labelledBy.first().first->text(QAccessible::Name), label->Caption());
        }
        // Ensures that no list of the quiz was left without a label, since such a list would never
        // enter the loop.
        QCOMPARE(lists, int(facts().comparisonQuiz.lists.size()));
        Form5->Close();
    });
    QVERIFY(run.ended);
    QCOMPARE(run.exitCode, 0);
}

void tst_Access::messagesReadAsAlerts()
{
    const LessonRun run = runLesson([] {
        // Must exist before the click that brings up the message: the texts are compared right
        // after that click, with no waiting.
        MessageAnswerer answerer;
        QTest::mouseClick(Form1->RTFLabel1, Qt::LeftButton);
        QTRY_VERIFY(Form2->isVisible());
        // No box has been ticked, so the answer is wrong and exactly one message, the one asking
        // to try again, is expected.
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
        QCOMPARE(answerer.texts, QStringList{facts().messages.retry});
        QVERIFY(answerer.allAlerts);
        Form2->Close();
    });
    QVERIFY(run.ended);
    QCOMPARE(run.exitCode, 0);
}

int main(int argc, char **argv)
{
    // Plain main instead of QTEST_MAIN, which would create a QApplication of its own before the
    // tests.
    tst_Access test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_access.moc"
