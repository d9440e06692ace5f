// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Reads every lesson document back through the RTF reader and compares it,
// paragraph by paragraph and run by run, with the tables in lessons_expected.h.

#include "lessons_expected.h"
#include "rtf/rtfreader.h"
#include "toolkit/fonts.h"

#include <QFile>
#include <QFontInfo>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

using namespace lessons;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file; file() turns that
// into a failure naming the document.
QByteArray lessonBytes(const Document &doc)
{
    QFile file(QStringLiteral(LESSONS_DIR "/") + QLatin1String(doc.file));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A run's formatting as one line, including the family it is finally drawn
// in, so that a mismatch shows up as a readable list difference.
QString describe(const QStringList &families, int pixelSize, const QString &colour, bool bold,
                 bool italic, bool underline, int lang, const QString &shownAs)
{
    QString style;
    style += bold ? u'B' : u'-';
    style += italic ? u'I' : u'-';
    style += underline ? u'U' : u'-';
    // Bold text of 13 pixels in families A and B with language 1049, drawn in C, reads "A/B 13px
    // auto B-- lang1049 -> C" when it has no colour.
    return QStringLiteral("%1 %2px %3 %4 lang%5 -> %6")
        .arg(families.join(u'/'))
        .arg(pixelSize)
        .arg(colour, style)
        .arg(lang)
        .arg(shownAs);
}

// A missing brush reads "auto" and a missing language -1, so that an unset property differs from
// one set to a default. QFontInfo resolves the family really used. A weight that is neither Normal
// nor Bold is added at the end, since it would otherwise pass for "not bold".
QString describe(const QTextCharFormat &f)
{
    const QVariant lang = f.property(rtf::LanguageProperty);
    const int weight = f.fontWeight();
    return describe(f.property(QTextFormat::FontFamilies).toStringList(),
                    f.intProperty(QTextFormat::FontPixelSize),
                    f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name()
                                                                : QStringLiteral("auto"),
                    weight == QFont::Bold, f.fontItalic(), f.fontUnderline(),
                    lang.isValid() ? lang.toInt() : -1,
                    QFontInfo(f.font()).family())
        + (weight == QFont::Bold || weight == QFont::Normal ? QString()
                                                             : QStringLiteral(" weight%1").arg(weight));
}

// The table's side of the comparison: f.font and f.colour are positions in the document's own
// lists, except that Automatic stands for no colour. Points become pixels at 96 per inch, so 10 pt
// gives 13.33 and rounds to 13.
QString describe(const Document &doc, const Format &f)
{
    const Font &font = doc.fonts.at(f.font);
    QStringList families{QString::fromUtf8(font.face)};
    if (font.alt)
        families << QString::fromUtf8(font.alt);
    return describe(families, qRound(f.pt * 96 / 72.0),
                    f.colour == Automatic ? QStringLiteral("auto")
                                          : QColor(doc.colours.at(f.colour)).name(),
                    f.style & Bold, f.style & Italic, f.style & Underline, f.lang,
                    QString::fromUtf8(font.shownAs));
}

// Runs as "[text] format" lines, equal neighbours merged, empty runs dropped.
class RunList
{
public:
    // Adding "ab" and "c" with format F, then "d" with G, leaves two runs, "abc" and "d". Both
    // sides go through this, so it does not matter where the table or the document splits equally
    // formatted text.
    void add(const QString &text, const QString &format)
    {
        // Dropped before the comparison with the last run, so that an empty run cannot keep two
        // equal neighbours apart.
        if (text.isEmpty())
            return;
        if (!runs.isEmpty() && runs.last().second == format)
            runs.last().first += text;
        else
            runs.append({text, format});
    }
    QStringList lines() const
    {
        QStringList out;
        // Both markers are filled by one arg() call, so a "%2" inside the lesson's text is left
        // alone.
        for (const auto &[text, format] : runs)
            out << QStringLiteral("[%1] %2").arg(text, format);
        return out;
    }

private:
    QList<std::pair<QString, QString>> runs;
};

// QRgb of 0, 0, 128 becomes \red0\green0\blue128; and the first colour follows the group's opening
// word directly, with no empty entry before it.
QString colourTable(const Document &doc)
{
    QString s = QStringLiteral("{\\colortbl");
    for (QRgb c : doc.colours)
        s += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
    return s + u'}';
}

// The font table group's inner text, found by brace depth.
QString fontTableText(const QString &rtf)
{
    const QString open = QStringLiteral("{\\fonttbl");
    const qsizetype start = rtf.indexOf(open);
    if (start < 0)
        return {};
    // The scan starts on the table's own brace, which brings the depth to 1; entries nest deeper,
    // and the closing brace that returns it to 0 ends the table. A group that is never closed
    // gives an empty string.
    int depth = 0;
    for (qsizetype i = start; i < rtf.size(); ++i) {
        if (rtf[i] == u'{')
            ++depth;
        else if (rtf[i] == u'}' && --depth == 0)
            return rtf.mid(start + open.size(), i - start - open.size());
    }
    return {};
}

QString describe(int index, const QString &family, int charset, int pitch, const QString &face,
                 const QString &alt)
{
    return QStringLiteral("f%1 %2 charset%3 prq%4 '%5' alt'%6'")
        .arg(index)
        .arg(family)
        .arg(charset)
        .arg(pitch)
        .arg(face, alt);
}

} // namespace

// Rows carry positions in documents(), and each test function reads its file again, so no state
// passes between them. file() checks the raw bytes, fontTable() the font entries, paragraph() what
// the reader makes of the text.
class TestLessons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void file_data();
    void file();
    void fontTable_data();
    void fontTable();
    void paragraph_data();
    void paragraph();
};

void TestLessons::initTestCase()
{
    // Done once before the tests, because describe() compares the family a font resolves to.
    Toolkit::installFontSubstitutions();
}

void TestLessons::init()
{
    // Reading and laying the lessons out must not make Qt complain.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

static void perDocumentRows()
{
    QTest::addColumn<int>("doc");
    for (int d = 0; d < int(documents().size()); ++d)
        QTest::newRow(documents()[d].file) << d;
}

void TestLessons::file_data()
{
    perDocumentRows();
}

// The stored form of a lesson: 7-bit RTF 1 with the editor's header, the
// declared colours, and the label's terminating "}", line break and NUL.
void TestLessons::file()
{
    QFETCH(int, doc);
    const Document &expected = documents()[doc];
    const QByteArray bytes = lessonBytes(expected);
    QVERIFY2(!bytes.isEmpty(), expected.file);

    // The length is given because the view would otherwise stop at the NUL inside the literal.
    QVERIFY(bytes.endsWith(QByteArrayView("}\r\n\0", 4)));
    const auto body = QByteArrayView(bytes).chopped(1);
    // Greater than zero rejects an earlier NUL as well as bytes from 128 up, which are negative in
    // a signed char.
    QVERIFY2(std::all_of(body.begin(), body.end(), [](char c) { return c > 0; }),
             "a byte before the final NUL is not 7-bit text");

    const QString text = QString::fromLatin1(bytes);
    QVERIFY(text.startsWith(QLatin1String("{\\rtf1\\ansi\\ansicpg1251\\deff0\\deftab720{\\fonttbl")));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Guards the two indexed lines below; the file's last line break already yields one final
    // piece holding just the NUL.
    QVERIFY(lines.size() > 3);
    QCOMPARE(lines[1], colourTable(expected));
    QVERIFY(lines[2].startsWith(QStringLiteral("\\deflang%1\\pard").arg(expected.deflang)));

    QString error;
    const auto read = rtf::read(bytes, &error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(read->blockCount(), int(expected.paragraphs.size()));
}

void TestLessons::fontTable_data()
{
    perDocumentRows();
}

void TestLessons::fontTable()
{
    QFETCH(int, doc);
    const Document &expected = documents()[doc];
    const QString table = fontTableText(QString::fromLatin1(lessonBytes(expected)));
    QVERIFY(!table.isEmpty());

    // Captures are index, family, charset, pitch, alternative name and face. The face follows
    // either a space or the \falt group, so {\f0\fnil\fcharset204 Foo;} gives 0, nil, 204, no
    // pitch, no alternative and Foo.
    static const QRegularExpression entry(QStringLiteral(
        R"(\{\\f(\d+)\\f([a-z]+)(?:\\fcharset(\d+))?(?:\\fprq(\d+))?(?: |\{\\\*\\falt ([^{}]*)\}))"
        R"(([^;{}\\]+);\})"));
    QStringList actual;
    qsizetype covered = 0;
    for (const QRegularExpressionMatch &m : entry.globalMatch(table)) {
        QCOMPARE(m.capturedStart(), covered); // nothing between or around the entries
        covered = m.capturedEnd();
        // An absent charset becomes NoCharset and an absent pitch 0, which is how the expected
        // table has to write them.
        actual << describe(m.captured(1).toInt(), m.captured(2),
                           m.hasCaptured(3) ? m.captured(3).toInt() : NoCharset,
                           m.hasCaptured(4) ? m.captured(4).toInt() : 0, m.captured(6),
                           m.captured(5));
    }
    // Catches text after the last entry, and also a table in which no entry matched at all.
    QCOMPARE(covered, table.size());

    QStringList wanted;
    for (const Font &f : expected.fonts)
        wanted << describe(f.index, QString::fromLatin1(f.family), f.charset, f.pitch,
                           QString::fromUtf8(f.face),
                           f.alt ? QString::fromUtf8(f.alt) : QString());
    QCOMPARE(actual, wanted);
}

void TestLessons::paragraph_data()
{
    QTest::addColumn<int>("doc");
    QTest::addColumn<int>("paragraph");
    // The row name counts paragraphs from 1, the data from 0 as findBlockByNumber() does.
    for (int d = 0; d < int(documents().size()); ++d)
        for (int p = 0; p < int(documents()[d].paragraphs.size()); ++p)
            QTest::addRow("%s #%d", documents()[d].file, p + 1) << d << p;
}

void TestLessons::paragraph()
{
    QFETCH(int, doc);
    QFETCH(int, paragraph);
    const Document &expected = documents()[doc];
    const Paragraph &para = expected.paragraphs[paragraph];

    const auto read = rtf::read(lessonBytes(expected));
    QVERIFY(read);
    const QTextBlock block = read->findBlockByNumber(paragraph);
    QVERIFY(block.isValid());

    QString text;
    RunList wantedRuns;
    for (const Run &run : para.runs) {
        text += QString::fromUtf8(run.text);
        wantedRuns.add(QString::fromUtf8(run.text), describe(expected, run.format));
    }
    // Compared before the formats, so that wrong wording is reported as such and not as a list of
    // runs.
    QCOMPARE(block.text(), text);

    const QTextBlockFormat bf = block.blockFormat();
    QCOMPARE(bf.alignment() & Qt::AlignHorizontal_Mask,
             Qt::Alignment(para.align == Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft));
    // At 96 pixels per inch a pixel is 15 twips, so a bullet's margin is 200 / 15 = 13.33 pixels.
    // The equal negative text indent puts its first line back at the left edge and leaves the
    // others hanging.
    const int indent = para.kind == Bullet ? 200 : 0; // twips
    QCOMPARE(bf.leftMargin(), indent / 15.0);
    QCOMPARE(bf.textIndent(), -indent / 15.0);

    RunList actualRuns;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        actualRuns.add(it.fragment().text(), describe(it.fragment().charFormat()));
    QCOMPARE(actualRuns.lines(), wantedRuns.lines());

    // The block's character format belongs to the paragraph mark, and is the one format an empty
    // paragraph has to compare.
    QCOMPARE(describe(block.charFormat()), describe(expected, para.markFormat()));
}

QTEST_MAIN(TestLessons)
#include "tst_lessons.moc"
