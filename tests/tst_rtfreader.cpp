// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessonfacts.h"
#include "rtf/rtfcodepages.h"
#include "rtf/rtfreader.h"
#include "rtf/rtfsink.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The header the lesson documents start with: fonts 0-3 as in the lessons,
// colour 0 automatic, 1 blue, 2 red.
const QByteArray Header = QByteArrayLiteral(
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
    "{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fswiss\\fcharset1 Arial;}"
    "{\\f3\\froman\\fcharset204{\\*\\falt Times New Roman}Times New Roman Cyr;}}\r\n"
    "{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}\r\n"
    "\\viewkind4\\uc1\\pard ");

// A lesson-like document around the body, with the lessons' "}\r\n\0" ending.
QByteArray lesson(const QByteArray &body)
{
    // The operands up to here are NUL-free, so the final NUL is appended as a char below: inside a
    // string literal it would end the C string and be lost.
    QByteArray rtf = Header + body + "}\r\n";
    rtf.append('\0');
    return rtf;
}

// One entry per block. The paragraph separator is not part of QTextBlock::text(), but a \line
// stays inside its entry as U+2028, so a test can tell a paragraph from a line break.
QStringList blockTexts(const QTextDocument &doc)
{
    QStringList texts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        texts << b.text();
    return texts;
}

// Joining with one character per block boundary keeps the indexes of this string equal to document
// positions, because a block separator also takes one position. The tests rely on that when they
// pass allText(*doc).indexOf(u'x') to formatAt().
QString allText(const QTextDocument &doc)
{
    return blockTexts(doc).join(u'\n');
}

// The format of the character at the document position.
QTextCharFormat formatAt(const QTextDocument &doc, int position)
{
    // QTextCursor takes a non-const document. The cursor here only moves and reads, so the
    // document keeps its content.
    QTextCursor cursor(const_cast<QTextDocument *>(&doc));
    // charFormat() reports the character before the cursor, so the cursor must stand one past the
    // wanted character: for position 0 it is set to 1.
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// Text layout works in 1/64 px.
constexpr qreal TabTolerance = 0.05;

// Where the layout puts the cursor before the block's character at position.
qreal xInBlock(QTextDocument &doc, int blockNumber, int position)
{
    // A fixed width makes the x positions repeatable. It is wide enough that the short paragraphs
    // measured here stay on one line.
    doc.setTextWidth(600);
    const QTextBlock block = doc.findBlockByNumber(blockNumber);
    doc.documentLayout()->blockBoundingRect(block); // lays the block out
    const QTextLine line = block.layout()->lineForTextPosition(position);
    // The result counts from the block's left edge and includes its left margin, as a tab after a
    // bullet in \li360 is expected at 24. -1 stands for a position without a line; no expected x
    // is negative, so such a case fails the comparison.
    return line.isValid() ? line.cursorToX(position) : -1;
}

} // namespace

// Qt Test runs the private slots as tests. A slot named x_data() fills the table for x(), which
// then runs once per row and reads the row with QFETCH, so a column's name and type must match on
// both sides. Most bodies mark the character under test with x and use y for text in some other
// state.
class tst_RtfReader : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void signature_data();
    void signature();
    void documentDefaults_data();
    void documentDefaults();
    void fontTable_data();
    void fontTable();
    void familyResolver_data();
    void familyResolver();
    void pixelSize_data();
    void pixelSize();
    void characterStyle_data();
    void characterStyle();
    void colour_data();
    void colour();
    void language_data();
    void language();
    void codePages_data();
    void codePages();
    void cyrillicAsQtsConverter();
    void unicode_data();
    void unicode();
    void paragraphs_data();
    void paragraphs();
    void paragraphFormat_data();
    void paragraphFormat();
    void tabStops_data();
    void tabStops();
    void emptyParagraphsKeepTheirMarkSize();
    void bulletParagraph();
    void ignoredInput_data();
    void ignoredInput();
    void lessonFixture();
    void malformed_data();
    void malformed();
    void bounds_data();
    void bounds();
    void breaksWithinWords_data();
    void breaksWithinWords();
    void everyLetterThatBreaksIsCounted();
    void faces();
    void hugeDocumentsKeepTheirText_data();
    void hugeDocumentsKeepTheirText();
    void regressions_data();
    void regressions();
};

// Qt Test drops the warning filters when a test function ends, so the filter is set in init(),
// which runs before each of them, and not once in initTestCase().
void tst_RtfReader::init()
{
    // Reading must not make Qt complain (bad font sizes, broken formats).
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void tst_RtfReader::signature_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // part of the reason given, empty when read

    // The opening "{\rtf1 " is 7 bytes and the closing brace 1, so a filling of MaxDocumentSize -
    // 8 letters makes the document exactly MaxDocumentSize bytes long.
    const QByteArray largest = QByteArray("{\\rtf1 ") + QByteArray(rtf::MaxDocumentSize - 8, 'x') + "}";
    QTest::newRow("empty") << QByteArray() << u"пустой"_s;
    // Empty input has a reason of its own. Input with only whitespace counts as not being RTF,
    // although whitespace before a real signature is accepted, as a row below shows.
    QTest::newRow("only whitespace") << QByteArray(" \r\n\t") << u"не документ RTF"_s;
    QTest::newRow("plain text") << QByteArray("Hello {\\rtf1 x}") << u"не документ RTF"_s;
    QTest::newRow("cut signature") << QByteArray("{\\rt") << u"не документ RTF"_s;
    QTest::newRow("no brace") << QByteArray("\\rtf1 x}") << u"не документ RTF"_s;
    QTest::newRow("uppercase") << QByteArray("{\\RTF1 x}") << u"не документ RTF"_s;
    QTest::newRow("minimal") << QByteArray("{\\rtf1 x}") << QString();
    QTest::newRow("leading whitespace") << QByteArray(" \r\n\t{\\rtf1 x}") << QString();
    // The signature ends at "rtf": neither a version number nor a closing brace is needed to be
    // taken as RTF.
    QTest::newRow("signature only") << QByteArray("{\\rtf") << QString();
    QTest::newRow("largest read") << largest << QString();
    QTest::newRow("one byte larger") << largest + " " << u"слишком велик"_s;
    // Neither small enough nor RTF: the expected reason is the size, so the length must be judged
    // before the signature.
    QTest::newRow("larger, not RTF") << QByteArray(rtf::MaxDocumentSize + 1, 'x') << u"слишком велик"_s;
}

void tst_RtfReader::signature()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const bool isRtf = reason.isEmpty();

    // Starting from a non-empty string shows that a successful read clears the reason, and that a
    // failed one replaces it.
    QString error = QStringLiteral("stale");
    const auto doc = rtf::read(bytes, &error);
    QCOMPARE(doc != nullptr, isRtf);
    QVERIFY2(isRtf ? error.isEmpty() : error.contains(reason), qPrintable(error));
    // The reason is optional for callers.
    QCOMPARE(rtf::read(bytes) != nullptr, isRtf);

    // The check without reading says the same, with the same reason.
    QString checkError = QStringLiteral("stale");
    // isRtf() and read() must agree on every row, down to the wording, so that a caller may check
    // a file first and show the same message.
    QCOMPARE(rtf::isRtf(bytes, &checkError), isRtf);
    QCOMPARE(checkError, error);
    QCOMPARE(rtf::isRtf(bytes), isRtf);
}

void tst_RtfReader::documentDefaults_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<qreal>("tabDistance");

    // Distances in RTF are twips, 1440 to the inch. At 96 px to the inch 15 twips make one pixel,
    // so the standard tab distance of 720 twips is 48 px.
    QTest::newRow("lesson header") << lesson("x") << QStringList{u"MS Sans Serif"_s} << 48.0;
    QTest::newRow("deff picks the font")
        << QByteArray("{\\rtf1\\deff1{\\fonttbl{\\f0 A;}{\\f1 B;}}x}") << QStringList{u"B"_s} << 48.0;
    // 360 twips / 15 = 24 px.
    QTest::newRow("deftab") << QByteArray("{\\rtf1\\deftab360{\\fonttbl{\\f0 A;}}x}") << QStringList{u"A"_s} << 24.0;
    // A tab distance of zero would leave the tabs without any stop to go to, so the standard 48 px
    // are expected instead.
    QTest::newRow("deftab zero") << QByteArray("{\\rtf1\\deftab0{\\fonttbl{\\f0 A;}}x}") << QStringList{u"A"_s} << 48.0;
}

void tst_RtfReader::documentDefaults()
{
    // This local hides the namespace rtf, yet rtf::read() below still compiles: the lookup of a
    // name before :: considers only namespaces and types. The same holds in the other tests that
    // fetch a column called rtf.
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, families);
    QFETCH(qreal, tabDistance);

    const auto doc = rtf::read(rtf);
    QVERIFY(doc);
    QCOMPARE(doc->documentMargin(), 0.0);
    QCOMPARE(doc->defaultFont().families(), families);
    // The standard size is 24 half-points, 12 pt, and 12 * 96 / 72 = 16 px.
    QCOMPARE(doc->defaultFont().pixelSize(), 16);
    QCOMPARE(doc->defaultTextOption().tabStopDistance(), tabDistance);
}

void tst_RtfReader::fontTable_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<int>("styleHint");
    QTest::addColumn<int>("number"); // of the font-table entry used

    QTest::newRow("nil") << lesson("\\f0 x") << QStringList{u"MS Sans Serif"_s} << int(QFont::AnyStyle) << 0;
    // The \falt group stands before the name in the table, yet its name comes second in the list,
    // as the fallback for the face proper.
    QTest::newRow("roman, falt appended")
        << lesson("\\f3 x") << QStringList{u"Times New Roman Cyr"_s, u"Times New Roman"_s} << int(QFont::Serif) << 3;
    QTest::newRow("swiss") << lesson("\\f2 x") << QStringList{u"Arial"_s} << int(QFont::SansSerif) << 2;
    QTest::newRow("modern")
        << QByteArray("{\\rtf1{\\fonttbl{\\f5\\fmodern\\fprq1 Courier New;}}\\f5 x}") << QStringList{u"Courier New"_s}
        << int(QFont::TypeWriter) << 5;
    QTest::newRow("script") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fscript Script;}}x}") << QStringList{u"Script"_s}
                            << int(QFont::AnyStyle) << 0;
    // Font entries may also follow each other without braces. The semicolon then ends one entry
    // and the next \f starts another, so the family words of the first must not leak into the
    // second.
    QTest::newRow("without inner groups")
        << QByteArray("{\\rtf1{\\fonttbl\\f0\\fswiss Arial;\\f1\\fmodern Courier New;}\\f1 x}")
        << QStringList{u"Courier New"_s} << int(QFont::TypeWriter) << 1;
    QTest::newRow("spaces trimmed") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\froman   Old Face  ;}}x}")
                                    << QStringList{u"Old Face"_s} << int(QFont::Serif) << 0;
    // The digits inside the starred group are text to the parser. They have to be skipped with
    // their group or they would end up in front of the face name.
    QTest::newRow("panose skipped")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}}x}")
        << QStringList{u"Times New Roman"_s} << int(QFont::Serif) << 0;
    // The bytes of a face name are decoded with the charset of that same entry, here Cyrillic, and
    // not with the document's code page.
    QTest::newRow("name in its charset")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset204 \\'cf\\'f0\\'e8\\'ec\\'e5\\'f0;}}x}")
        << QStringList{QStringLiteral(u"Пример")} << int(QFont::AnyStyle) << 0;
    // \f9 is in no table entry. The text keeps the font it had, here entry 1 from \deff1, rather
    // than falling to entry 0.
    QTest::newRow("unknown index keeps default")
        << QByteArray("{\\rtf1\\deff1{\\fonttbl{\\f0\\froman A;}{\\f1\\fswiss B;}}\\f9 x}") << QStringList{u"B"_s}
        << int(QFont::SansSerif) << 1;
    // \f1 comes before the table that defines it. The number is kept, so text after the table gets
    // the family although no further \f is given.
    QTest::newRow("table after the text")
        << QByteArray("{\\rtf1\\f1 y{\\fonttbl{\\f0 A;}{\\f1\\fswiss B;}}x}") << QStringList{u"B"_s} << int(QFont::SansSerif) << 1;
}

void tst_RtfReader::fontTable()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, families);
    QFETCH(int, styleHint);
    QFETCH(int, number);

    const auto doc = rtf::read(rtf);
    QVERIFY(doc);
    const QString text = allText(*doc);
    // If anything from the font table leaked into the text behind the x, the x would no longer be
    // last.
    QVERIFY(text.endsWith(u'x'));
    const QTextCharFormat f = formatAt(*doc, text.indexOf(u'x'));
    QCOMPARE(f.fontFamilies().toStringList(), families);
    QCOMPARE(f.fontStyleHint(), QFont::StyleHint(styleHint));
    QCOMPARE(f.intProperty(rtf::FontProperty), number);
}

void tst_RtfReader::familyResolver_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QStringList>("defaultFamilies");
    QTest::addColumn<int>("names"); // face names in the font table

    // The lesson header names five faces: four entries and one \falt. Entry 3 and its \falt both
    // map to "Serif Face", which must appear once in the list, and the default font comes from
    // entry 0, "MS Sans Serif", mapped to "Sans Face".
    QTest::newRow("name and falt to one family, many runs")
        << lesson("\\f3 a\\f2 b\\f3\\b c\\par\\f3 d\\par\\f0 e") << QStringList{u"Serif Face"_s}
        << QStringList{u"Sans Face"_s} << 5;
    QTest::newRow("one name") << lesson("\\f2 x") << QStringList{u"Sans Face"_s} << QStringList{u"Sans Face"_s} << 5;
    QTest::newRow("an unknown name kept")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\froman Old Face;}}x}") << QStringList{u"Old Face"_s}
        << QStringList{u"Old Face"_s} << 1;
    QTest::newRow("falt kept beside a mapped name")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\froman{\\*\\falt Old Face}Arial;}}x}")
        << QStringList{u"Sans Face"_s, u"Old Face"_s} << QStringList{u"Sans Face"_s, u"Old Face"_s} << 2;
    // The resolver answers "Gone" with an empty string. That name leaves the list, and the mapped
    // \falt moves up to first place.
    QTest::newRow("a name mapped to nothing dropped")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\froman{\\*\\falt Arial}Gone;}}x}") << QStringList{u"Sans Face"_s}
        << QStringList{u"Sans Face"_s} << 2;
}

void tst_RtfReader::familyResolver()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, families);
    QFETCH(QStringList, defaultFamilies);
    QFETCH(int, names);

    int calls = 0;
    // Stands in for the application's choice of installed families. It counts its calls by
    // reference, maps four known names to two families, gives nothing for "Gone" and returns other
    // names unchanged.
    const rtf::FamilyResolver familyOf = [&calls](const QString &face) {
        ++calls;
        if (face == u"Times New Roman Cyr" || face == u"Times New Roman")
            return QStringLiteral("Serif Face");
        if (face == u"Arial" || face == u"MS Sans Serif")
            return QStringLiteral("Sans Face");
        return face == u"Gone" ? QString() : face;
    };
    // The error pointer is optional, and null here only to reach the third argument.
    const auto doc = rtf::read(rtf, nullptr, familyOf);
    QVERIFY(doc);
    QCOMPARE(formatAt(*doc, 0).fontFamilies().toStringList(), families);
    QCOMPARE(doc->defaultFont().families(), defaultFamilies);
    // Once for each name of the font table, however many runs use it.
    QCOMPARE(calls, names);
}

void tst_RtfReader::pixelSize_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("pixels");

    // \fs counts half-points, so pixels = \fs * 96 / 72 / 2 = \fs * 2 / 3, rounded to the nearest
    // whole pixel. \fs16 gives 10.67 and so 11, \fs20 gives 13.33 and so 13, \fs22 gives 14.67 and
    // so 15.
    QTest::newRow("default 12 pt") << QByteArray("x") << 16;
    QTest::newRow("8 pt") << QByteArray("\\fs16 x") << 11;
    QTest::newRow("9 pt") << QByteArray("\\fs18 x") << 12;
    QTest::newRow("10 pt") << QByteArray("\\fs20 x") << 13;
    QTest::newRow("11 pt") << QByteArray("\\fs22 x") << 15;
    QTest::newRow("14 pt") << QByteArray("\\fs28 x") << 19;
    QTest::newRow("16 pt") << QByteArray("\\fs32 x") << 21;
    QTest::newRow("plain resets") << QByteArray("\\fs32\\plain x") << 16;
    // The size set inside the group ends with it, so the x is back at \fs20, 13 px, and not at the
    // 21 px of the y.
    QTest::newRow("group restores") << QByteArray("\\fs20{\\fs32 y}x") << 13;
}

void tst_RtfReader::pixelSize()
{
    QFETCH(QByteArray, body);
    QFETCH(int, pixels);

    const auto doc = rtf::read(lesson(body));
    QVERIFY(doc);
    const QTextCharFormat f = formatAt(*doc, allText(*doc).indexOf(u'x'));
    // The raw property is read because QTextCharFormat has a getter for the point size but none
    // for the size in pixels.
    QCOMPARE(f.property(QTextFormat::FontPixelSize).toInt(), pixels);
    // Point sizes would scale with the screen.
    QVERIFY(!f.hasProperty(QTextFormat::FontPointSize));
}

void tst_RtfReader::characterStyle_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");

    QTest::newRow("none") << QByteArray("x") << false << false << false;
    QTest::newRow("b") << QByteArray("\\b x") << true << false << false;
    // A toggle word without a number switches on, with 0 it switches off. The y in between makes
    // sure that bold was really in use before.
    QTest::newRow("b0") << QByteArray("\\b y\\b0 x") << false << false << false;
    QTest::newRow("b1") << QByteArray("\\b1 x") << true << false << false;
    QTest::newRow("i") << QByteArray("\\i x") << false << true << false;
    QTest::newRow("i0") << QByteArray("\\i\\i0 x") << false << false << false;
    QTest::newRow("ul") << QByteArray("\\ul x") << false << false << true;
    QTest::newRow("ul0") << QByteArray("\\ul\\ul0 x") << false << false << false;
    QTest::newRow("ulnone") << QByteArray("\\ul\\ulnone x") << false << false << false;
    QTest::newRow("all") << QByteArray("\\b\\i\\ul x") << true << true << true;
    // The inner group adds bold and underline to the italic it inherits. After its end the x has
    // the italic alone.
    QTest::newRow("group restores") << QByteArray("\\i{\\b\\ul y}x") << false << true << false;
    QTest::newRow("plain resets") << QByteArray("\\b\\i\\ul\\plain x") << false << false << false;
}

void tst_RtfReader::characterStyle()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);

    const auto doc = rtf::read(lesson(body));
    QVERIFY(doc);
    const QTextCharFormat f = formatAt(*doc, allText(*doc).indexOf(u'x'));
    // fontWeight() answers Normal when the format has no weight property, so the rows without bold
    // accept both an unset and an explicit normal weight.
    QCOMPARE(f.fontWeight(), bold ? int(QFont::Bold) : int(QFont::Normal));
    QCOMPARE(f.fontItalic(), italic);
    QCOMPARE(f.fontUnderline(), underline);
}

void tst_RtfReader::colour_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QColor>("colour"); // invalid: no foreground at all

    // An invalid QColor stands for automatic: the format must then carry no foreground, so that
    // the text takes the colour of whatever shows it.
    QTest::newRow("no cf") << QByteArray("x") << QColor();
    QTest::newRow("blue") << QByteArray("\\cf1 x") << QColor(0, 0, 255);
    QTest::newRow("red") << QByteArray("\\cf2 x") << QColor(255, 0, 0);
    // Entry 0 of the header's table is empty, as the table starts with a semicolon. \cf0 must take
    // the red away and not set black.
    QTest::newRow("automatic entry") << QByteArray("\\cf2 y\\cf0 x") << QColor();
    // The header's table has the entries 0 to 2. An index outside it, on either side, means no
    // colour and must not reach past the table.
    QTest::newRow("out of range") << QByteArray("\\cf7 x") << QColor();
    QTest::newRow("negative") << QByteArray("\\cf-1 x") << QColor();
    QTest::newRow("group restores") << QByteArray("\\cf1{\\cf2 y}x") << QColor(0, 0, 255);
    QTest::newRow("plain resets") << QByteArray("\\cf1\\plain x") << QColor();
}

void tst_RtfReader::colour()
{
    QFETCH(QByteArray, body);
    QFETCH(QColor, colour);

    const auto doc = rtf::read(lesson(body));
    QVERIFY(doc);
    const QTextCharFormat f = formatAt(*doc, allText(*doc).indexOf(u'x'));
    // Whether the property exists is compared first, as foreground() returns a default brush when
    // there is none and its colour would say nothing.
    QCOMPARE(f.hasProperty(QTextFormat::ForegroundBrush), colour.isValid());
    if (colour.isValid())
        QCOMPARE(f.foreground().color(), colour);
}

void tst_RtfReader::language_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("lang"); // -1: no language property

    QTest::newRow("deflang") << lesson("x") << 1049;
    QTest::newRow("lang") << lesson("\\lang1033 x") << 1033;
    // \plain goes back to the document's \deflang, not to having no language at all.
    QTest::newRow("plain back to deflang") << lesson("\\lang1033\\plain x") << 1049;
    QTest::newRow("group restores") << lesson("\\lang1058{\\lang1033 y}x") << 1058;
    QTest::newRow("none given") << QByteArray("{\\rtf1 x}") << -1;
    // The y comes before \deflang, the x after it: the default also reaches text that follows it
    // without a \plain.
    QTest::newRow("deflang after text") << QByteArray("{\\rtf1 y\\deflang1049 x}") << 1049;
}

void tst_RtfReader::language()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, lang);

    const auto doc = rtf::read(rtf);
    QVERIFY(doc);
    const QTextCharFormat f = formatAt(*doc, allText(*doc).indexOf(u'x'));
    QCOMPARE(f.hasProperty(rtf::LanguageProperty), lang >= 0);
    if (lang >= 0)
        QCOMPARE(f.intProperty(rtf::LanguageProperty), lang);
}

void tst_RtfReader::codePages_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    // Builds a document with one font: header goes between \ansi and the font table, where
    // \ansicpg belongs, and font holds the charset word of the only entry. With an empty font the
    // entry has no charset, and the extra space before the name is trimmed.
    auto withFont = [](const QByteArray &header, const QByteArray &font, const QByteArray &body) {
        return "{\\rtf1\\ansi" + header + "{\\fonttbl{\\f0\\fnil " + font + " Face;}}" + body + "}";
    };

    QTest::newRow("204 cyrillic") << withFont("", "\\fcharset204", "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2")
                                  << QStringLiteral(u"Привет");
    QTest::newRow("uppercase hex") << withFont("", "\\fcharset204", "\\'CF\\'F0\\'C8") << QStringLiteral(u"ПрИ");
    // Charset 0 is Western whatever \ansicpg says. Decoded as 1251, \'e9 and \'80 would come out
    // as two Cyrillic letters.
    QTest::newRow("0 western") << withFont("\\ansicpg1251", "\\fcharset0", "caf\\'e9 \\'80") << QStringLiteral(u"café €");
    QTest::newRow("1 is ansicpg") << withFont("\\ansicpg1251", "\\fcharset1", "\\'e0\\'e1") << QStringLiteral(u"аб");
    QTest::newRow("not given is ansicpg") << withFont("\\ansicpg1251", "", "\\'e0\\'e1") << QStringLiteral(u"аб");
    QTest::newRow("no ansicpg is 1252") << withFont("", "", "\\'e0\\'e1") << QStringLiteral(u"àá");
    // In the Symbol charset 0xB7 is the bullet, U+2022. In code page 1251 the same byte is the
    // middle dot.
    QTest::newRow("2 symbol bullet") << withFont("\\ansicpg1251", "\\fcharset2", "\\'b7") << QStringLiteral(u"•");
    QTest::newRow("2 symbol unknown is latin-1") << withFont("", "\\fcharset2", "\\'e9") << QStringLiteral(u"é");
    QTest::newRow("238 central european") << withFont("", "\\fcharset238", "\\'9a\\'e8") << QStringLiteral(u"šč");
    QTest::newRow("161 greek") << withFont("", "\\fcharset161", "\\'e1\\'e2") << QStringLiteral(u"αβ");
    QTest::newRow("162 turkish") << withFont("", "\\fcharset162", "\\'fd\\'f0") << QStringLiteral(u"ığ");
    QTest::newRow("186 baltic") << withFont("", "\\fcharset186", "\\'e0") << QStringLiteral(u"ą");
    QTest::newRow("raw bytes") << withFont("", "\\fcharset204", "\xcf\xf0\xe8") << QStringLiteral(u"При");
    // Raw bytes and escapes in a row belong to one run and are decoded together, whichever way
    // each byte is spelled.
    QTest::newRow("raw and hex in one run") << withFont("", "\\fcharset204", "\xcf\\'f0\xe8") << QStringLiteral(u"При");
    // A double-byte character split over two escapes only decodes as one run.
    QTest::newRow("double-byte run") << withFont("\\ansicpg936", "", "\\'c4\\'e3\\'ba\\'c3") << QStringLiteral(u"你好");
    // The same byte three times. A font switch must end the run collected so far, or the three
    // bytes would be decoded with one charset: \'e0 is Cyrillic in \f0 and à in \f1.
    QTest::newRow("font switch between bytes")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset0 B;}}\\'e0\\f1\\'e0\\f0\\'e0}")
        << QStringLiteral(u"аàа");
}

void tst_RtfReader::codePages()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);

    const auto doc = rtf::read(rtf);
    QVERIFY(doc);
    QCOMPARE(allText(*doc), text);
}

// The lessons' code page has a table of its own: every byte, alone and in
// one run, comes out as Qt's converter gives it.
void tst_RtfReader::cyrillicAsQtsConverter()
{
    // Stateless keeps Qt's decoder from carrying anything over from one call to the next, so each
    // single byte is decoded on its own.
    QStringDecoder qt("windows-1251", QStringDecoder::Flag::Stateless);
    QVERIFY(qt.isValid());
    rtf::detail::Decoders ours;
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte) {
        const QByteArray one(1, char(byte));
        all += one;
        // decode() of Qt returns a proxy object. The explicit conversion gives QCOMPARE the same
        // type, QString, on both sides.
        QCOMPARE(ours.decode(one, 1251, 1252), qt.decode(one).operator QString());
    }
    // The same 256 bytes as one run, since a run may be decoded in a different way from a single
    // byte.
    QCOMPARE(ours.decode(all, 1251, 1252), qt.decode(all).operator QString());
}

void tst_RtfReader::unicode_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");

    QTest::newRow("fallback skipped") << QByteArray("\\u1055?\\u1088?") << QStringLiteral(u"Пр");
    QTest::newRow("hex fallback skipped") << QByteArray("\\u8364\\'88x") << QStringLiteral(u"€x");
    // The space ends the control word and belongs to it. It must not be taken for the fallback, or
    // the ? would stay in the text.
    QTest::newRow("space is the delimiter") << QByteArray("\\u1055 ?x") << QStringLiteral(u"Пx");
    QTest::newRow("negative") << QByteArray("\\u-255?") << QStringLiteral(u"！");
    QTest::newRow("uc0") << QByteArray("\\uc0\\u1055 x") << QStringLiteral(u"Пx");
    QTest::newRow("uc2") << QByteArray("\\uc2\\u1055\\'cf\\'cfx") << QStringLiteral(u"Пx");
    QTest::newRow("uc2 raw fallback") << QByteArray("\\uc2\\u1055 ??x") << QStringLiteral(u"Пx");
    QTest::newRow("uc inherited by inner groups") << QByteArray("\\uc0{\\u1055 x}") << QStringLiteral(u"Пx");
    QTest::newRow("uc scoped to group") << QByteArray("{\\uc0\\u1055}\\u1088?x") << QStringLiteral(u"Прx");
    // Three fallback characters are announced but only one comes before the brace. The skipping
    // ends there, so the x inside the group is text.
    QTest::newRow("group ends the fallback") << QByteArray("\\uc3\\u1055?{x}") << QStringLiteral(u"Пx");
    QTest::newRow("formatting word ends the fallback") << QByteArray("\\u1055\\b x") << QStringLiteral(u"Пx");
    QTest::newRow("escape counts as one") << QByteArray("\\u1055\\{x") << QStringLiteral(u"Пx");
    // The two numbers are the halves of one character: -10179 is 0xD83D and -8704 is 0xDE00,
    // together U+1F600. They must not be checked one at a time.
    QTest::newRow("surrogate pair") << QByteArray("\\uc0\\u-10179\\u-8704 x") << QStringLiteral(u"😀x");
    // -3913 + 65536 = 61623, which is 0xF0B7: symbol fonts are addressed in the private use area
    // from 0xF000, and the low byte 0xB7 is the bullet. The \'b7 behind it is the fallback and
    // must not give a second one.
    QTest::newRow("symbol private use") << QByteArray("\\f1\\u-3913\\'b7") << QStringLiteral(u"•");
}

void tst_RtfReader::unicode()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);

    const auto doc = rtf::read(lesson(body));
    QVERIFY(doc);
    QCOMPARE(allText(*doc), text);
}

void tst_RtfReader::paragraphs_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("blocks");

    // \par ends a paragraph and does not start one. A document that ends with \par therefore has
    // no empty block after it, while text after the last \par still gets its block.
    QTest::newRow("ends with par") << QByteArray("a\\par b\\par") << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("text after last par") << QByteArray("a\\par b") << QStringList{u"a"_s, u"b"_s};
    // Two marks give two paragraphs, and the second one is empty. Only the block after the final
    // mark is left out.
    QTest::newRow("trailing empty paragraph") << QByteArray("a\\par\\par") << QStringList{u"a"_s, u""_s};
    QTest::newRow("only a mark") << QByteArray("\\par") << QStringList{u""_s};
    QTest::newRow("no mark") << QByteArray("a") << QStringList{u"a"_s};
    QTest::newRow("nothing") << QByteArray() << QStringList{u""_s};
    QTest::newRow("formatting after last par") << QByteArray("a\\par\\pard\\plain\\fs20 ") << QStringList{u"a"_s};
    // Line ends in the source only wrap the file and are dropped, also in the middle of a word.
    QTest::newRow("line breaks are not text") << QByteArray("a\r\nb\rc\nd\\par\r\n") << QStringList{u"abcd"_s};
    // The backslash makes the \r a paragraph mark. The \n behind it is an ordinary line end and
    // must not give a second one.
    QTest::newRow("backslash line break is par") << QByteArray("a\\\r\nb") << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("par inside a group") << QByteArray("{a\\par}b") << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("tab and line") << QByteArray("a\\tab b\\line c") << QStringList{u"a\tb\u2028c"_s};
    QTest::newRow("escaped literals") << QByteArray("\\\\ \\{\\}") << QStringList{u"\\ {}"_s};
    QTest::newRow("special spaces and dashes")
        << QByteArray("a\\~b\\_c\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet")
        << QStringList{u"a\u00a0b\u2011c\u2014\u2013\u2018\u2019\u201c\u201d\u2022"_s};
}

void tst_RtfReader::paragraphs()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, blocks);

    const auto doc = rtf::read(lesson(body));
    QVERIFY(doc);
    QCOMPARE(blockTexts(*doc), blocks);
}

void tst_RtfReader::paragraphFormat_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<qreal>("leftMargin");
    QTest::addColumn<qreal>("textIndent");

    QTest::newRow("default") << QByteArray("x\\par") << int(Qt::AlignLeft) << 0.0 << 0.0;
    QTest::newRow("qc") << QByteArray("\\qc x\\par") << int(Qt::AlignHCenter) << 0.0 << 0.0;
    QTest::newRow("qr") << QByteArray("\\qr x\\par") << int(Qt::AlignRight) << 0.0 << 0.0;
    QTest::newRow("qj") << QByteArray("\\qj x\\par") << int(Qt::AlignJustify) << 0.0 << 0.0;
    QTest::newRow("ql") << QByteArray("\\qc\\ql x\\par") << int(Qt::AlignLeft) << 0.0 << 0.0;
    QTest::newRow("indents") << QByteArray("\\li720\\fi360 x\\par") << int(Qt::AlignLeft) << 48.0 << 24.0;
    // Written as a division because 200 twips are no whole number of pixels: 13.33 px to the left
    // margin and as much back for the first line.
    QTest::newRow("hanging") << QByteArray("\\li200\\fi-200 x\\par") << int(Qt::AlignLeft) << 200 / 15.0
                             << -200 / 15.0;
    QTest::newRow("pard resets") << QByteArray("\\qc\\li720\\fi360\\pard x\\par") << int(Qt::AlignLeft) << 0.0 << 0.0;
    // A paragraph takes the format in force at its mark, even when the words come after its text:
    // 300 / 15 = 20 px.
    QTest::newRow("taken at the mark") << QByteArray("x\\qr\\li300\\par") << int(Qt::AlignRight) << 20.0 << 0.0;
    // Without a mark the end of the document has to apply the format.
    QTest::newRow("last paragraph without mark") << QByteArray("\\qc x") << int(Qt::AlignHCenter) << 0.0 << 0.0;
}

void tst_RtfReader::paragraphFormat()
{
    QFETCH(QByteArray, body);
    QFETCH(int, alignment);
    QFETCH(qreal, leftMargin);
    QFETCH(qreal, textIndent);

    const auto doc = rtf::read(lesson(body));
    QVERIFY(doc);
    // Also shows that the \par at the end adds no second block, so the first block is the whole
    // document.
    QCOMPARE(doc->blockCount(), 1);
    const QTextBlockFormat f = doc->begin().blockFormat();
    QCOMPARE(int(f.alignment()), alignment);
    QCOMPARE(f.leftMargin(), leftMargin);
    QCOMPARE(f.textIndent(), textIndent);
}

void tst_RtfReader::tabStops_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("position"); // in the first block
    QTest::addColumn<qreal>("x");

    // The first character after the bullet's tab starts at the left indent.
    QTest::newRow("bullet in hanging indent") << QByteArray("{\\pntext\\f1\\'b7\\tab}\\li360\\fi-360 Item\\par") << 2
                                              << 24.0;
    QTest::newRow("wider hanging indent") << QByteArray("{\\pntext\\f1\\'b7\\tab}\\li600\\fi-600 Item\\par") << 2
                                          << 40.0;
    // The first line starts at 36 - 18 = 18 px. The tab must stop at the indent, 36 px, before it
    // would get to the default stop at 48.
    QTest::newRow("hanging indent from the margin") << QByteArray("\\li540\\fi-270 a\\tab b\\par") << 2 << 36.0;
    QTest::newRow("default stops") << QByteArray("a\\tab b\\par") << 2 << 48.0;
    QTest::newRow("deftab") << QByteArray("\\deftab360 a\\tab b\\par") << 2 << 24.0;
}

void tst_RtfReader::tabStops()
{
    QFETCH(QByteArray, body);
    QFETCH(int, position);
    QFETCH(qreal, x);

    const auto doc = rtf::read(lesson(body));
    QVERIFY(doc);
    const qreal actual = xInBlock(*doc, 0, position);
    QVERIFY2(qAbs(actual - x) < TabTolerance, qPrintable(QStringLiteral("x = %1, expected %2").arg(actual).arg(x)));
}

void tst_RtfReader::emptyParagraphsKeepTheirMarkSize()
{
    // The empty paragraphs differ in size: the second has \fs32 at its mark, the third \fs16.
    const auto doc = rtf::read(lesson("\\fs32 big\\par\\par\\fs16\\par\\fs32 big\\par"));
    QVERIFY(doc);
    QCOMPARE(blockTexts(*doc), (QStringList{u"big"_s, u""_s, u""_s, u"big"_s}));

    const QTextBlock tall = doc->findBlockByNumber(1);
    const QTextBlock small = doc->findBlockByNumber(2);
    // An empty block has no character that could carry the size, so it must be in the block's own
    // character format: 32 * 2 / 3 = 21 px, and 11 px for \fs16.
    QCOMPARE(tall.charFormat().property(QTextFormat::FontPixelSize).toInt(), 21);
    QCOMPARE(small.charFormat().property(QTextFormat::FontPixelSize).toInt(), 11);

    doc->setTextWidth(400);
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    const qreal tallHeight = layout->blockBoundingRect(tall).height();
    const qreal smallHeight = layout->blockBoundingRect(small).height();
    QVERIFY2(smallHeight < tallHeight, qPrintable(QStringLiteral("%1 vs %2").arg(smallHeight).arg(tallHeight)));
    // An empty paragraph is as tall as a line of text of the same size.
    QCOMPARE(tallHeight, layout->blockBoundingRect(doc->findBlockByNumber(0)).height());
}

void tst_RtfReader::bulletParagraph()
{
    // A numbering paragraph as the lessons write it. \pntext holds the ready bullet and tab for
    // plain readers and is shown. The starred \pn group describes the same bullet once more and
    // must be skipped, or the bullet would appear twice.
    const auto doc = rtf::read(lesson("{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent200{\\pntxtb\\'b7}}"
                                      "\\fi-200\\li200\\f3\\fs22 \\'f2\\'e5\\'ea\\'f1\\'f2\\par"));
    QVERIFY(doc);
    QCOMPARE(blockTexts(*doc), QStringList{u"•\tтекст"_s});

    // The bullet keeps the pntext group's font, the text its own.
    QCOMPARE(formatAt(*doc, 0).fontFamilies().toStringList(), QStringList{u"Symbol"_s});
    // \fs22 comes after the \pntext group, so the bullet has the default 16 px and the text 15.
    QCOMPARE(formatAt(*doc, 0).property(QTextFormat::FontPixelSize).toInt(), 16);
    QCOMPARE(formatAt(*doc, 2).fontFamilies().toStringList(), (QStringList{u"Times New Roman Cyr"_s, u"Times New Roman"_s}));
    QCOMPARE(formatAt(*doc, 2).property(QTextFormat::FontPixelSize).toInt(), 15);
}

void tst_RtfReader::ignoredInput_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");

    QTest::newRow("unknown word") << QByteArray("a\\foo b\\bar12 c") << u"abc"_s;
    // Skipping has to count the braces inside the group: "nested" closes one level only, and the
    // text goes on after the outer brace.
    QTest::newRow("unknown starred destination") << QByteArray("a{\\*\\foo hidden {nested} \\b x}b") << u"ab"_s;
    QTest::newRow("space after star") << QByteArray("a{\\* \\foo hidden}b") << u"ab"_s;
    // The star decides: \b is a known word, but no destination, so its starred group is dropped
    // like an unknown one and nothing turns bold.
    QTest::newRow("starred known non-destination") << QByteArray("a{\\*\\b hidden}b") << u"ab"_s;
    QTest::newRow("pn destination") << QByteArray("a{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}b") << u"ab"_s;
    QTest::newRow("stylesheet") << QByteArray("a{\\stylesheet{\\s0 Normal;}}b") << u"ab"_s;
    QTest::newRow("info") << QByteArray("a{\\info{\\title T}{\\author A}}b") << u"ab"_s;
    // The starred instruction is dropped. The result is an ordinary group whose text stays.
    QTest::newRow("field result shown") << QByteArray("{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}") << u"link"_s;
    // After the delimiting space come six raw bytes: {, }, \, \, } and {. They are data, so none
    // of them may open or close a group, and the b is the first text again.
    QTest::newRow("bin") << QByteArray("a\\bin6 {}\\\\}{b") << u"ab"_s;
    QTest::newRow("bin zero") << QByteArray("a\\bin0 b") << u"ab"_s;
    // The length also counts in a skipped group: three of the braces are data and the fourth
    // closes the group.
    QTest::newRow("bin in skipped group") << QByteArray("a{\\*\\blob\\bin3 }}}}b") << u"ab"_s;
    QTest::newRow("bin as fallback") << QByteArray("\\u1055\\bin1 ?b") << u"Пb"_s;
    QTest::newRow("viewkind") << QByteArray("\\viewkind4 a") << u"a"_s;
    // \'1f takes exactly two digits, so the b behind it is text. Control characters are dropped
    // whether they are escaped or raw.
    QTest::newRow("control characters") << QByteArray("a\\'00\\'0d\\'0a\\'1fb\x01") << u"ab"_s;
}

void tst_RtfReader::ignoredInput()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);

    const auto doc = rtf::read(lesson(body));
    QVERIFY(doc);
    QCOMPARE(allText(*doc), text);
}

void tst_RtfReader::lessonFixture()
{
    QFile file(QStringLiteral(FIXTURES_DIR "/rtf/lesson.rtf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The length is given because the ending contains a NUL. This also notices a fixture that an
    // editor or a checkout has saved differently.
    QVERIFY(bytes.endsWith(QByteArrayView("}\r\n\0", 4)));

    const auto doc = rtf::read(bytes);
    QVERIFY(doc);
    QCOMPARE(blockTexts(*doc), (QStringList{u"Урок 1"_s, u"Буквы а и о."_s, u""_s, u"•\tпервый"_s,
                                            u"•\tвторой"_s, u"Конец."_s}));

    const QTextBlock title = doc->findBlockByNumber(0);
    QCOMPARE(int(title.blockFormat().alignment()), int(Qt::AlignHCenter));
    const QTextCharFormat titleFormat = formatAt(*doc, title.position());
    QCOMPARE(titleFormat.fontWeight(), int(QFont::Bold));
    QCOMPARE(titleFormat.property(QTextFormat::FontPixelSize).toInt(), 19);
    QCOMPARE(titleFormat.fontFamilies().toStringList(), (QStringList{u"Times New Roman Cyr"_s, u"Times New Roman"_s}));
    QCOMPARE(titleFormat.intProperty(rtf::LanguageProperty), 1049);

    const QTextBlock letters = doc->findBlockByNumber(1);
    // The search is for the Cyrillic а; the Latin letter looks the same but would not be found.
    const int a = letters.position() + letters.text().indexOf(u'а');
    QCOMPARE(formatAt(*doc, a).foreground().color(), QColor(0, 0, 255));
    QCOMPARE(formatAt(*doc, a).fontWeight(), int(QFont::Normal));
    // The colour covers the one letter only, and the character after it is automatic again.
    QVERIFY(!formatAt(*doc, a + 1).hasProperty(QTextFormat::ForegroundBrush));
    QCOMPARE(formatAt(*doc, letters.position() + letters.text().indexOf(u'о')).foreground().color(),
             QColor(255, 0, 0));

    QCOMPARE(doc->findBlockByNumber(2).charFormat().property(QTextFormat::FontPixelSize).toInt(), 11);

    // Both bullet items: a hanging indent of 200 twips, with the text behind the bullet and tab
    // starting exactly at the left margin.
    for (int n : {3, 4}) {
        const QTextBlock item = doc->findBlockByNumber(n);
        QCOMPARE(item.blockFormat().leftMargin(), 200 / 15.0);
        QCOMPARE(item.blockFormat().textIndent(), -200 / 15.0);
        QVERIFY(qAbs(xInBlock(*doc, n, 2) - item.blockFormat().leftMargin()) < TabTolerance);
    }

    const QTextBlock end = doc->findBlockByNumber(5);
    // The paragraph after the list must not inherit the items' indents.
    QCOMPARE(int(end.blockFormat().alignment()), int(Qt::AlignJustify));
    QCOMPARE(end.blockFormat().leftMargin(), 0.0);
    QCOMPARE(end.blockFormat().textIndent(), 0.0);
}

void tst_RtfReader::malformed_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text"); // null: only reading without a crash matters

    const QByteArray head("{\\rtf1\\ansi ");

    // The y comes after all inner groups are closed and before the document's own brace. It is
    // read only if the braces are still counted correctly at a depth of 100000, and reading must
    // not run out of stack on the way.
    QTest::newRow("deep nesting, closed")
        << head + QByteArray("{").repeated(100000) + "x" + QByteArray("}").repeated(100000) + "y}" << u"xy"_s;
    QTest::newRow("deep nesting, unclosed") << head + QByteArray("{").repeated(100000) + "x" << u"x"_s;
    // The z stands after the document's brace. A reader that lost count of the 2000 groups would
    // take the text for ended too early, or go on into the z.
    QTest::newRow("deep groups keep counting") << head + QByteArray("{").repeated(2000) + "x" + QByteArray("}").repeated(2000) + "y}z"
                                               << u"xy"_s;
    // The document's group and 1023 more are open at \b, and the ten behind it go deeper still.
    // The 1033 closing braces match 1023 + 10, so the y is again in the document's group.
    QTest::newRow("formatting below the depth limit")
        << head + QByteArray("{").repeated(1023) + "\\b " + QByteArray("{").repeated(10) + "x" + QByteArray("}").repeated(1033) + "y}" << u"xy"_s;
    QTest::newRow("unterminated groups") << head + "{\\b a{\\i b" << u"ab"_s;
    QTest::newRow("unterminated font table") << head + "{\\fonttbl{\\f0 Arial" << u""_s;
    QTest::newRow("text after the closing brace") << head + "a}b{\\par c}" << u"a"_s;
    QTest::newRow("stray brace ends the document") << head + "a}}b" << u"a"_s;
    QTest::newRow("only the signature") << QByteArray("{\\rtf") << u""_s;
    // Values beyond 32 and 64 bits for sizes, indents, a colour, a font and a fallback count. A
    // null text leaves the content unchecked, as the row is about getting through with a usable
    // document.
    QTest::newRow("huge numbers")
        << head + "\\fs99999999999999999999 a\\li-99999999999\\fi99999999999 b\\cf4294967296 c\\f-2147483649 d"
               "\\uc99999999999\\u1055 ?e}"
        << QString();
    QTest::newRow("zero and negative size") << head + "\\fs0 a\\fs-20 b}" << u"ab"_s;
    QTest::newRow("1000-letter word") << head + "a\\" + QByteArray("x").repeated(1000) + " b}" << u"ab"_s;
    QTest::newRow("1000-letter word with number") << head + "a\\" + QByteArray("k").repeated(1000) + "123 b}" << u"ab"_s;
    QTest::newRow("long digit run") << head + "a\\b" + QByteArray("9").repeated(1000) + " b}" << u"ab"_s;
    QTest::newRow("backslash at end") << head + "a\\" << u"a"_s;
    QTest::newRow("quote at end") << head + "a\\'" << u"a"_s;
    QTest::newRow("one hex digit at end") << head + "a\\'4" << u"a"_s;
    // When no two hex digits follow, only the \' is dropped and what comes after it is ordinary
    // text.
    QTest::newRow("bad hex digits") << head + "a\\'zzb}" << u"azzb"_s;
    // Each \' is followed by the next backslash and not by a digit. That backslash must not be
    // swallowed with it, and 100000 in a row must leave just the x.
    QTest::newRow("many bad escapes") << head + QByteArray("\\'").repeated(100000) + "x}" << u"x"_s;
    // Numbers that fit in no 16 bits give the replacement character instead of being cut to some
    // other letter, and their fallback is still skipped.
    QTest::newRow("u out of range") << head + "\\u99999 ?\\u-99999 ?x}" << u"\ufffd\ufffdx"_s;
    QTest::newRow("u without number") << head + "\\u ?x}" << u"?x"_s;
    QTest::newRow("lone surrogate") << head + "\\uc0\\u-10179 x}" << u"\ufffdx"_s;
    // The length is limited to what is left of the input, so everything after the \bin is data,
    // the closing brace too.
    QTest::newRow("bin longer than the input") << head + "a\\bin999999999999 bcd}" << u"a"_s;
    QTest::newRow("bin negative") << head + "a\\bin-5 b}" << u"ab"_s;
    QTest::newRow("bin without number") << head + "a\\bin b}" << u"ab"_s;
    QTest::newRow("fallback at end") << head + "\\uc5\\u1055" << u"П"_s;
    QTest::newRow("huge font table")
        << head + "{\\fonttbl" + QByteArray("\\f1 A;").repeated(10000) + QByteArray("{\\f2 B;}").repeated(10000) + "}\\f1 x}" << u"x"_s;
    QTest::newRow("huge colour table") << head + "{\\colortbl" + QByteArray(";").repeated(10000) + "}\\cf9999 x}" << u"x"_s;
    QTest::newRow("table words in the body") << head + "a\\red255\\fcharset204\\falt b}" << u"ab"_s;
    // A destination word that does not open a group of its own must not make the rest of the
    // document disappear.
    QTest::newRow("destination in the outer group") << head + "a\\stylesheet b}" << u"ab"_s;
    // The length is given because the array contains a NUL: 7 bytes to the space, then a, NUL, b
    // and the brace make 11.
    QTest::newRow("nul bytes") << QByteArray("{\\rtf1 a\0b}", 11) << u"ab"_s;
}

void tst_RtfReader::malformed()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);

    const auto doc = rtf::read(rtf);
    QVERIFY(doc);
    // Only a row built with QString() is null; the rows that expect no text hold an empty string
    // and are compared.
    if (!text.isNull())
        QCOMPARE(allText(*doc), text);
    // The document must also be usable.
    doc->setTextWidth(300);
    // Asking for the size makes Qt lay the document out, which is where a broken format would
    // show.
    QVERIFY(doc->documentLayout()->documentSize().height() >= 0);
}

void tst_RtfReader::bounds_data()
{
    using rtf::detail::Sink;
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("counted"); // two characters, each counted in the text
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");

    constexpr int run = Sink::MaxUnbrokenRun;
    const QString zwsp(QChar(0x200B));
    // A zero-width space goes in after each full run that has more text behind it: three runs have
    // two such places.
    QTest::newRow("run without a break") << QByteArray("W").repeated(3 * run) << u"W"_s + zwsp << 3 * run << 2;
    // The bound counts decoded letters. In bytes this input is four times as long, yet it gets the
    // same two breaks.
    QTest::newRow("run in \\'hh") << QByteArray("\\'e0").repeated(3 * run) << u"а"_s + zwsp << 3 * run << 2;
    // The format changes at every letter, but the layout still sees one unbroken word, so the
    // count must go on across the formats.
    QTest::newRow("run across formats") << QByteArray("\\b W\\b0 W").repeated(3 * run / 2) << u"W"_s + zwsp << 3 * run << 2;
    // Two runs of exactly the bound with a space between them: the space starts the count anew and
    // a full run needs no break.
    QTest::newRow("run broken by spaces") << QByteArray("W").repeated(run) + " " + QByteArray("W").repeated(run)
                                          << u"W"_s + zwsp << 2 * run << 0;
    // Marks past the bound on one letter are dropped, while the b behind them stays.
    QTest::newRow("combining marks") << "a" + QByteArray("\\u769?").repeated(Sink::MaxMarks + 10) + "b"
                                     << u"\u0301b"_s << Sink::MaxMarks << 1;
    // Tabs past the bound become spaces, so nothing is lost: MaxTabs tabs and 10 spaces.
    QTest::newRow("tabs") << QByteArray("\\tab ").repeated(Sink::MaxTabs + 10) << u"\t "_s << Sink::MaxTabs << 10;
    QTest::newRow("tabs under tab stops") << "\\fi-200 " + QByteArray("a\t").repeated(Sink::MaxTabs + 10) << u"\t "_s
                                          << Sink::MaxTabs << 10;
    // Each space is a place to wrap. After MaxWraps of them one more letter is kept, and the text
    // ends before the next space would add another place.
    QTest::newRow("words") << QByteArray("a ").repeated(Sink::MaxWraps + 100) << u"a "_s << Sink::MaxWraps + 1
                           << Sink::MaxWraps;
    // Latin and Cyrillic take turns, so each letter begins a new item for the layout. MaxItems + 1
    // letters are left, half and half with the first script one ahead, out of twice MaxItems.
    QTest::newRow("scripts alternating") << QByteArray("a\\'e1").repeated(Sink::MaxItems)
                                         << u"aб"_s << Sink::MaxItems / 2 + 1 << Sink::MaxItems / 2;
    QTest::newRow("directions alternating") << QByteArray("\\u1488?1").repeated(Sink::MaxItems)
                                            << u"\u05D01"_s << Sink::MaxItems / 2 + 1 << Sink::MaxItems / 2;
    // A letter and a paragraph mark in a 2184 px font, each bounded at twice that.
    const int tallParagraphs = int(Sink::MaxHeight / (2 * 2 * 2184));
    // \fs3276 is 3276 * 2 / 3 = 2184 px. At twice that for the letter and again for the mark, a
    // paragraph costs 8736 px, and the text ends when the height bound is used up.
    QTest::newRow("paragraphs in the largest font") << "\\fs3276 " + QByteArray("x\\par ").repeated(1000)
                                                    << u"x\n"_s << tallParagraphs << tallParagraphs;
}

// Past each bound on what the layout is given, the text is cut or changed as
// the bound says, wherever the bound falls in the input's spelling.
void tst_RtfReader::bounds()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, counted);
    QFETCH(int, first);
    QFETCH(int, second);

    const auto doc = rtf::read(lesson(body));
    QVERIFY(doc);
    const QString text = allText(*doc);
    // The newlines counted here are the ones allText() puts between blocks, so they stand for
    // paragraphs.
    QCOMPARE(text.count(counted[0]), first);
    QCOMPARE(text.count(counted[1]), second);
}

namespace {

// Where Qt's line breaking may end a line inside the block's text.
int lineBreaks(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    int breaks = 0;
    // The finder also stops at the very end of the text, which is no break inside it, so that
    // position is not counted: "a b" has one break, before the b.
    while (finder.toNextBoundary() > 0 && finder.position() < text.size())
        ++breaks;
    return breaks;
}

} // namespace

void tst_RtfReader::breaksWithinWords_data()
{
    using rtf::detail::Sink;
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    // Eight times the bound in letters; Thai and Burmese break every few.
    const auto utf8 = [](const QString &word) {
        // size() counts UTF-16 units. Whole words are added until the text is long enough, so it
        // may be a little longer than eight times the bound.
        QString text;
        while (text.size() < 8 * Sink::MaxWraps)
            text += word;
        return std::pair("{\\rtf1\\ansi\\ansicpg65001 " + text.toUtf8() + "}", text);
    };
    // This row uses a single-byte code page; the others go in as UTF-8 through \ansicpg65001, so
    // the bound is shown for both kinds of decoding.
    QStringEncoder thai("windows-874");
    QString text;
    while (text.size() < 8 * Sink::MaxWraps)
        text += u"ภาษาไทยเป็นภาษาที่ใช้กันในประเทศไทย"_s;
    QTest::newRow("Thai in code page 874") << "{\\rtf1\\ansi\\ansicpg874 " + QByteArray(thai(text)) + "}" << text;
    const auto rows = {std::pair("Burmese", u"မြန်မာဘာသာစကားသည်"_s), std::pair("Lao", u"ພາສາລາວເປັນພາສາ"_s),
                       std::pair("Khmer", u"ភាសាខ្មែរជាភាសា"_s), std::pair("Hangul jamo", u"\u1100\u1161\u11A8"_s),
                       std::pair("stress marks", u"a\u02C8"_s),
                       // Qt 6.8 breaks between these digits, Qt 6.11 between these syllables.
                       std::pair("Balinese digits", u"\u1B50\u1B51\u1B52\u1B53\u1B54\u1B55\u1B56\u1B57\u1B58\u1B59"_s),
                       std::pair("Balinese", u"\u1B29\u1B32\u1B29\u1B2E\u1B36"_s)};
    for (const auto &[name, word] : rows) {
        const auto [rtf, words] = utf8(word);
        QTest::newRow(name) << rtf << words;
    }
}

// Text in a script that Qt breaks within words, with no space, keeps no more
// places to break than the bound, and past it the rest is left out.
void tst_RtfReader::breaksWithinWords()
{
    using rtf::detail::Sink;
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);

    const auto doc = rtf::read(rtf);
    QVERIFY(doc);
    QString read = allText(*doc);
    // Every inserted zero-width space is itself a place to break, so their number is allowed on
    // top of the bound.
    const int added = int(read.count(QChar(0x200B))); // breaks in runs too long, bounded apart
    QVERIFY(lineBreaks(read) <= Sink::MaxWraps + added);
    // With the inserted breaks taken out, what is left must be an unchanged beginning of the
    // input.
    read.remove(QChar(0x200B));
    // Without a lower limit a reader that dropped nearly everything would pass.
    QVERIFY(read.size() >= Sink::MaxWraps / 2);
    QVERIFY(text.startsWith(read));
    // How many breaks a text has depends on the Qt version, so a cut is only demanded where this
    // Qt finds more than the bound.
    if (lineBreaks(text) > Sink::MaxWraps)
        QVERIFY(read.size() < text.size());
}

// Every letter, number and mark below the ideographs after which, or before
// which, Qt's line breaking may end a line counts as a place to break: once
// the bound is spent on spaces, it is left out.
void tst_RtfReader::everyLetterThatBreaksIsCounted()
{
    using rtf::detail::Sink;
    const QByteArray spent = "{\\rtf1\\ansi\\uc0 " + QByteArray("a ").repeated(Sink::MaxWraps) + "b";
    // The control case: without a further character the b must still be there, so that a loss
    // below is due to the character added.
    const auto before = rtf::read(spent + "}");
    QVERIFY(before);
    QVERIFY(allText(*before).endsWith(u'b'));
    // One neighbour each of Latin, digit, Cyrillic, Hebrew, Devanagari and Arabic, as whether a
    // line may end beside a character depends on what stands next to it.
    const QStringList neighbours = {u"a"_s, u"1"_s, u"\u0430"_s, u"\u05D0"_s, u"\u0915"_s, u"\u0627"_s};
    int breaking = 0;
    for (char32_t code = 0x80; code < 0x2E80; ++code) {
        // Relies on the order of QChar::Category: marks and numbers come first, up to
        // Number_Other, and the letters form one range later on. Separators, symbols and
        // punctuation are passed over.
        const QChar::Category category = QChar::category(code);
        if (category > QChar::Number_Other && (category < QChar::Letter_Uppercase || category > QChar::Letter_Other))
            continue;
        const QString c = QString::fromUcs4(&code, 1);
        // Three in a row show a break between two of the same kind; between two neighbours a break
        // may fall on either side of the character.
        bool breaks = lineBreaks(c + c + c) > 0;
        for (const QString &n : neighbours)
            breaks = breaks || lineBreaks(n + c + n) > 0;
        if (!breaks)
            continue;
        ++breaking;
        const auto doc = rtf::read(spent + "\\u" + QByteArray::number(uint(code)) + " }");
        QVERIFY(doc);
        QVERIFY2(!allText(*doc).contains(c), qPrintable(u"U+%1"_s.arg(uint(code), 4, 16, QChar(u'0'))));
    }
    // If no character were found to break, the loop would have checked nothing and the test would
    // pass for no reason.
    QVERIFY(breaking > 0);
}

// Past the most faces a document may use, text keeps the face before it.
void tst_RtfReader::faces()
{
    QByteArray body;
    // Sizes of 6, 9, 12 half-points and so on are 4, 6, 8 px: whole and different pixel sizes, so
    // rounding merges none of them. That makes twice MaxFaces different faces, with bold switching
    // at every step.
    for (int i = 0; i < 2 * rtf::MaxFaces; ++i)
        body += "\\fs" + QByteArray::number(6 + 3 * i) + (i % 2 ? "\\b" : "\\b0") + " x";
    const auto doc = rtf::read(lesson(body));
    QVERIFY(doc);
    // The family is the same throughout, so pixel size and weight identify a face here.
    QSet<std::pair<int, int>> faces;
    int letters = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            faces.insert({f.intProperty(QTextFormat::FontPixelSize), f.fontWeight()});
            // Letters are counted per fragment, since all letters past the bound share one format
            // and come as one fragment.
            letters += it.fragment().text().count(u'x');
        }
    }
    // Exactly the bound: fewer would mean that faces were given up too early. The letter count
    // shows that the surplus costs the face, not the text.
    QCOMPARE(faces.size(), rtf::MaxFaces);
    QCOMPARE(letters, 2 * rtf::MaxFaces);
}

void tst_RtfReader::hugeDocumentsKeepTheirText_data()
{
    using rtf::detail::Sink;
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("letters"); // x in the body
    QTest::addColumn<int>("lines");   // paragraphs in the body, up to the bound

    QTest::newRow("paragraphs") << QByteArray("x\\par ").repeated(5000) << 5000 << Sink::MaxLines;
    // Nearly all paragraphs are empty. The last x must survive although the lines are used up long
    // before it.
    QTest::newRow("empty paragraphs") << "x" + QByteArray("\\par ").repeated(5000) + "x" << 2 << Sink::MaxLines;
    // Exactly at the bound, and the final \par adds no block, so nothing has to be joined.
    QTest::newRow("paragraphs within the bound") << QByteArray("x\\par ").repeated(Sink::MaxLines) << Sink::MaxLines << Sink::MaxLines;
    // \line stays within a paragraph but takes up a line of the layout, so it counts against the
    // same bound.
    QTest::newRow("line breaks") << QByteArray("x\\line ").repeated(5000) << 5000 << Sink::MaxLines;
    QTest::newRow("runs") << QByteArray("\\b x\\b0 x").repeated(5000) << 10000 << 1;
    QTest::newRow("runs and paragraphs") << QByteArray("\\b x\\b0\\qc x\\par\\ql ").repeated(3000) << 6000 << Sink::MaxLines;
}

// Far more paragraphs and runs than any lesson: every character stays, each
// paragraph as a block or a line up to the bound on lines and then after a
// space, and the start keeps its formats.
void tst_RtfReader::hugeDocumentsKeepTheirText()
{
    QFETCH(QByteArray, body);
    QFETCH(int, letters);
    QFETCH(int, lines);

    const auto doc = rtf::read(lesson(body));
    QVERIFY(doc);
    const QString text = allText(*doc);
    QCOMPARE(text.count(u'x'), letters);
    // Blocks and line separators draw on one bound. The separators lie between lines, so there is
    // one line more than there are separators.
    QCOMPARE(text.count(u'\n') + text.count(QChar::LineSeparator) + 1, lines);
    QCOMPARE(formatAt(*doc, 0).fontWeight(), body.startsWith("\\b ") ? int(QFont::Bold) : int(QFont::Normal));
    QCOMPARE(formatAt(*doc, 1).fontWeight(), int(QFont::Normal));
    // \qc comes before the first \par, so it applies to the first paragraph; the \ql only follows
    // after it.
    QCOMPARE(int(doc->begin().blockFormat().alignment()), body.contains("\\qc") ? int(Qt::AlignHCenter) : int(Qt::AlignLeft));
    doc->setTextWidth(300);
    QVERIFY(doc->documentLayout()->documentSize().height() > 0);
}

void tst_RtfReader::regressions_data()
{
    QTest::addColumn<QString>("path");

    // Inputs the fuzzer found trouble with, each kept once it was mended, and
    // inputs that hung Qt's layout or made it quadratic.
    const QDir dir(QStringLiteral(FIXTURES_DIR "/rtf/regressions"));
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
    // An empty or wrongly set directory has to fail here, not leave a test without rows.
    QVERIFY(!files.isEmpty());
    for (const QFileInfo &file : files)
        QTest::newRow(qPrintable(file.fileName())) << file.filePath();
}

// Read and laid out at every lesson label's width, as the fuzzer does.
void tst_RtfReader::regressions()
{
    QFETCH(QString, path);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString error;
    const auto doc = rtf::read(file.readAll(), &error);
    // A regression input may be one that read() refuses, but then a reason must be given.
    if (!doc) {
        QVERIFY(!error.isEmpty());
        return;
    }
    // Qt's layout never returns from a document taller than 2^23 px.
    for (const LessonFacts::LessonLabel &label : LessonFacts::lesson().lessonLabels) {
        doc->setTextWidth(label.textWidth());
        // documentSize() finishes the layout for the width just set, so each label's width is
        // really laid out and not only the last.
        const qreal height = doc->documentLayout()->documentSize().height();
        QVERIFY2(height >= 0 && height <= rtf::detail::Sink::MaxHeight, qPrintable(QString::number(height)));
    }
}

// Text layout needs fonts, so the macro's application object must exist before the tests run. The
// class is defined in this source file, which is why the generated moc code is included below.
QTEST_MAIN(tst_RtfReader)
#include "tst_rtfreader.moc"
