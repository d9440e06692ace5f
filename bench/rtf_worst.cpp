// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Times rtf::read and the layout of what it reads at every lesson label's
// width, on hostile 64 KiB inputs, against an ordinary 64 KiB document of the
// lessons' own kind timed alternately in the same run. Prints each case's
// median, min and max and its ratio to the ordinary document, against the
// goal of 3 ×. It only prints figures: nothing passes or fails. An argument
// picks the cases whose name contains it (for a profiler).

#include "lessonfacts.h"
#include "rtf/rtfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr qsizetype InputSize = 64 * 1024;
constexpr int Runs = 11;
constexpr double GoalRatio = 3.0;

const QByteArray Head = QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049 ");
// Raw bytes after it are UTF-8.
const QByteArray Utf8Head = QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg65001\\deff0 ");
const QByteArray CyrillicFonts = QByteArrayLiteral(
    "{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\froman\\fcharset204 Times New Roman Cyr;}}{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}");

// The head, then the unit repeated until the input is 64 KiB, cut there.
QByteArray filled(const QByteArray &head, const QByteArray &unit)
{
    QByteArray out = head;
    out.reserve(InputSize);
    while (out.size() < InputSize)
        out += unit;
    out.truncate(InputSize);
    return out;
}

// The head, then units made from their index, then the tail, within 64 KiB.
QByteArray numbered(const QByteArray &head, const std::function<QByteArray(int)> &unit, const QByteArray &tail = "}")
{
    QByteArray out = head;
    for (int i = 0;; ++i) {
        const QByteArray next = unit(i);
        if (out.size() + next.size() + tail.size() > InputSize)
            break;
        out += next;
    }
    return out + tail;
}

struct Case
{
    const char *name;
    QByteArray bytes;
};

std::vector<Case> cases()
{
    const QByteArray doc = Head + CyrillicFonts;
    const QByteArray digits = QByteArray(InputSize, '9');
    std::vector<Case> list = {
        {"open braces", filled(Head, "{")},
        {"nested bold groups, closed", [&] {
             const qsizetype n = (InputSize - Head.size() - 2) / 5;
             return Head + QByteArray("{\\b ").repeated(n) + "x" + QByteArray("}").repeated(n) + "}";
         }()},
        {"unterminated groups with text", filled(doc, "{\\i x")},
        {"stray closing braces", filled(Head + "{{{{x}}}}", "}")},
        {"huge numbers", filled(doc, "\\fs99999999999999999999\\li-99999999999\\cf4294967296 x")},
        {"one 64 KiB number", (Head + "\\fs" + digits).first(InputSize)},
        {"one 64 KiB control word", (Head + "\\" + QByteArray(InputSize, 'k')).first(InputSize)},
        {"one 64 KiB text word", (doc + QByteArray(InputSize, 'W')).first(InputSize)},
        {"long unknown words", filled(doc, "\\" + QByteArray(31, 'q') + "123 ")},
        {"many fonts", numbered(Head + "{\\fonttbl",
                                [](int i) { return "{\\f" + QByteArray::number(i) + "\\froman\\fcharset204 Font " + QByteArray::number(i) + ";}"; },
                                "}x}")},
        {"many fonts, each used", [&] {
             QByteArray table = Head + "{\\fonttbl";
             for (int i = 0; i < 1500; ++i)
                 table += "{\\f" + QByteArray::number(i) + "\\fcharset" + QByteArray::number(i % 2 ? 204 : 0) + " F" + QByteArray::number(i) + ";}";
             table += "}";
             return numbered(table, [](int i) { return "\\f" + QByteArray::number(i % 1500) + " \\'e0"; });
         }()},
        {"many code pages, each used", [&] {
             QByteArray table = Head + "{\\fonttbl";
             for (int i = 0; i < 1500; ++i)
                 table += "{\\f" + QByteArray::number(i) + "\\cpg" + QByteArray::number(1000 + i) + " F;}";
             table += "}";
             return numbered(table, [](int i) { return "\\f" + QByteArray::number(i % 1500) + " \\'e0"; });
         }()},
        {"many ANSI code pages", numbered(Head, [](int i) { return "\\ansicpg" + QByteArray::number(1000 + i) + " \\'e0"; })},
        {"many colours", numbered(Head + "{\\colortbl;",
                                  [](int i) { return "\\red" + QByteArray::number(i % 256) + "\\green" + QByteArray::number(i / 256 % 256) + "\\blue7;"; },
                                  "}\\cf9 x}")},
        {"many colours, each used", [&] {
             QByteArray table = Head + "{\\colortbl;";
             for (int i = 0; i < 2000; ++i)
                 table += "\\red" + QByteArray::number(i % 256) + "\\green" + QByteArray::number(i / 256) + "\\blue1;";
             table += "}";
             return numbered(table, [](int i) { return "\\cf" + QByteArray::number(i % 2000) + " x"; });
         }()},
        {"bad \\' escapes", filled(doc, "\\'zq")},
        {"cut \\' escapes", filled(doc, "\\'")},
        {"\\u out of range", filled(doc, "\\u99999 ?\\u-99999 ?")},
        {"\\u lone surrogates", filled(doc + "\\uc0", "\\u-10179 ")},
        {"\\u with long fallback", filled(doc + "\\uc255", "\\u1055 ????")},
        {"\\bin with huge lengths", filled(doc, "\\bin999999999 ")},
        {"\\bin with short lengths", filled(doc, "\\bin1 {")},
        {"long run of \\'hh", filled(doc + "\\f2 ", "\\'cf")},
        {"long run of \\'hh, double-byte", filled(Head + "{\\fonttbl{\\f0\\fcharset134 C;}}", "\\'c4\\'e3")},
        {"raw 8-bit text", filled(doc + "\\f2 ", "\xcf\xf0\xe8\xe2\xe5\xf2 ")},
        {"many paragraphs", filled(doc, "\\par ")},
        {"many short paragraphs", filled(doc, "x\\par ")},
        {"many paragraph formats", numbered(doc, [](int i) {
             return "\\pard\\q" + QByteArray(1, "lcrj"[i % 4]) + "\\li" + QByteArray::number(i % 3000) + "\\fi-" + QByteArray::number(i % 700) + " x\\par ";
         })},
        {"many format changes", filled(doc, "\\b x\\b0 y")},
        {"many sizes", numbered(doc, [](int i) { return "\\fs" + QByteArray::number(8 + i % 200) + " x"; })},
        {"many distinct formats", numbered(doc, [](int i) {
             return "\\fs" + QByteArray::number(2 + i % 3000) + (i % 2 ? "\\b" : "\\b0") + " x";
         })},
        {"formats and paragraphs mixed", filled(doc, "\\b x\\par\\b0\\qc y\\par\\ql ")},
        {"many combined formats", numbered(doc, [](int i) {
             return "\\plain\\f" + QByteArray::number(i % 3) + "\\fs" + QByteArray::number(16 + i % 40) + "\\cf" + QByteArray::number(i % 3) + (i % 2 ? "\\b" : "\\i") + " x";
         })},
        {"many skipped destinations", filled(doc, "{\\*\\unknown {x}}")},
        {"control symbols", filled(doc, "\\~\\_\\-\\{\\}\\\\")},
        {"character words", filled(doc, "\\emdash\\bullet\\tab\\line ")},
        // Shapes that hung Qt's layout or made it quadratic.
        {"paragraphs in the largest font", Head + "\\fs3276 x" + QByteArray("\\par").repeated(3400) + " x}"},
        {"line breaks", filled(Head, "ab\\line ")},
        {"paragraphs in the largest font, 64 KiB", filled(Head + "\\fs3276 ", "x\\par ")},
        {"words in the largest font", filled(Head + "\\fs3276 ", "x ")},
        {"long run of \\u", filled(Head, "\\u1072?")},
        {"long run of alternating formats", filled(Head, "\\b x\\b0 y")},
        {"short words", filled(Head, "a ")},
        {"hyphens", filled(Head, "a-")},
        {"wide indent", filled(Head + "\\li32767\\fi-32767 ", "a ")},
        {"tabs between letters", filled(Head, "a\t")},
        {"combining marks", filled(Head + "\\uc0 a", "\\u769 ")},
        {"scripts alternating", filled(doc, "a\\'e1")},
        {"directions alternating", filled(Head + "\\uc0 ", "\\u1488 a")},
        {"numbers after right-to-left", filled(Head + "\\uc0 ", "\\u1488 1")},
        {"embeddings", filled(Head + "\\uc0 ", "a\\u8238 b\\u8236 ")},
        {"ideographs", filled(Head + "\\uc0 ", "\\u20013 ")},
        // Scripts whose words Qt's line breaking finds by dictionary or by
        // syllable, with no spaces, and scripts heavy to shape, with no spaces.
        // ภาษาไทยเป็นภาษาที่ใช้กันในประเทศไทย in code page 874.
        {"Thai", filled("{\\rtf1\\ansi\\ansicpg874\\deff0 ", "\xc0\xd2\xc9\xd2\xe4\xb7\xc2\xe0\xbb\xe7\xb9\xc0\xd2\xc9\xd2\xb7\xd5\xe8\xe3\xaa\xe9\xa1\xd1\xb9\xe3\xb9\xbb\xc3\xd0\xe0\xb7\xc8\xe4\xb7\xc2")},
        {"Lao", filled(Utf8Head, "ພາສາລາວເປັນພາສາທາງການ")},
        {"Khmer", filled(Utf8Head, "ភាសាខ្មែរជាភាសាផ្លូវការ")},
        {"Burmese", filled(Utf8Head, "မြန်မာဘာသာစကားသည်")},
        {"Devanagari with conjuncts and marks", filled(Utf8Head, "क्षत्रियोंस्त्रीद्वन्द्व")},
        {"Arabic with marks", filled(Utf8Head, "بِسْمِٱللَّهِٱلرَّحْمَٰنِ")},
        // Letters and numbers that one Qt breaks between and another does not
        // (Qt 6.8 the digits, Qt 6.11 the syllables).
        {"Balinese digits", filled(Utf8Head, "᭐᭑᭒᭓᭔᭕᭖᭗᭘᭙")},
        {"Balinese", filled(Utf8Head, "ᬩᬲᬩᬮᬶ")},
    };
    return list;
}

// An ordinary document: the header of the joining lesson (the most fonts
// and colours), then the bodies of the five lessons of the intro and the
// quizzes over and over, whole, up to 64 KiB.
QByteArray ordinary()
{
    const QDir lessons(QStringLiteral(LESSONS_DIR));
    QByteArray head;
    std::vector<QByteArray> bodies;
    for (const QString &name : lessons.entryList({QStringLiteral("Form[1-5].*.rtf")}, QDir::Files, QDir::Name)) {
        QFile file(lessons.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        // The colour table ends the header.
        const qsizetype end = bytes.indexOf('}', bytes.indexOf("{\\colortbl")) + 1;
        const qsizetype close = bytes.lastIndexOf('}');
        if (end <= 0 || close < end)
            continue;
        if (name.startsWith(u"Form4"))
            head = bytes.first(end);
        bodies.push_back(bytes.sliced(end, close - end).trimmed() + "\r\n");
    }
    QByteArray out = head;
    for (size_t i = 0; !bodies.empty() && out.size() + bodies[i % bodies.size()].size() < InputSize; ++i)
        out += bodies[i % bodies.size()];
    return out + "}";
}

struct Stats
{
    double median, min, max;
};

Stats stats(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

std::vector<int> labelWidths()
{
    std::vector<int> widths;
    for (const LessonFacts::LessonLabel &label : LessonFacts::lesson().lessonLabels) {
        if (std::find(widths.begin(), widths.end(), label.textWidth()) == widths.end())
            widths.push_back(label.textWidth());
    }
    return widths;
}

// Reads the bytes and lays the document out at every label width, in ms.
double readAndLayOut(const QByteArray &bytes, const std::vector<int> &widths)
{
    QElapsedTimer timer;
    timer.start();
    const auto document = rtf::read(bytes);
    if (!document) {
        std::fprintf(stderr, "not read as RTF\n");
        return 0;
    }
    for (const int width : widths) {
        document->setTextWidth(width);
        document->documentLayout()->documentSize();
    }
    return timer.nsecsElapsed() / 1e6;
}

struct Timing
{
    Stats ms;
    Stats ratio; // to the ordinary document, run by run
};

// The case and the ordinary document alternately, so that both see the same
// load; each ratio is of neighbouring runs.
Timing time(const QByteArray &bytes, const QByteArray &reference, const std::vector<int> &widths,
            std::vector<double> &referenceMs)
{
    std::vector<double> ms, ratios;
    for (int i = 0; i < Runs; ++i) {
        const double before = readAndLayOut(reference, widths);
        const double t = readAndLayOut(bytes, widths);
        referenceMs.push_back(before);
        ms.push_back(t);
        ratios.push_back(t / before);
    }
    return {stats(ms), stats(ratios)};
}

void row(const char *name, qsizetype size, const Timing &t)
{
    std::printf("%-42s %7lld %9.2f %9.2f %9.2f %7.2f ×  %s\n", name, qint64{size}, t.ms.median,
                t.ms.min, t.ms.max, t.ratio.median, t.ratio.median <= GoalRatio ? "within" : "OVER");
}

// The table: each case against the ordinary document, the cases over the
// goal counted.
class Table
{
public:
    Table() : m_widths(labelWidths()), m_reference(ordinary())
    {
        // Warms the font cache up for both.
        readAndLayOut(m_reference, m_widths);
        readAndLayOut(cases().front().bytes, m_widths);
    }

    void printHead() const
    {
        QByteArray widthList;
        for (const int w : m_widths)
            widthList += (widthList.isEmpty() ? "" : ", ") + QByteArray::number(w);
        std::printf("rtf::read and layout at %s px, %d runs per case, each against an ordinary\n"
                    "%lld-byte lesson-like document run alternately; goal %.0f × per 64 KiB input\n\n",
                    widthList.constData(), Runs, qint64{m_reference.size()}, GoalRatio);
        std::printf("%-42s %7s %9s %9s %9s %9s  %s\n", "case", "bytes", "median ms", "min ms", "max ms", "ratio",
                    "goal");
    }

    void run(const char *name, const QByteArray &bytes)
    {
        const Timing t = time(bytes, m_reference, m_widths, m_referenceMs);
        m_over += t.ratio.median > GoalRatio;
        row(name, bytes.size(), t);
    }

    // The ordinary document's own times, and the count over the goal.
    void printSummary() const
    {
        if (m_referenceMs.empty())
            return;
        const Stats r = stats(m_referenceMs);
        std::printf("%-42s %7lld %9.2f %9.2f %9.2f\n", "the ordinary document",
                    qint64{m_reference.size()}, r.median, r.min, r.max);
        std::printf("%d of the cases over the goal\n", m_over);
    }

    // A lesson, for scale: not counted with the cases.
    void runLesson(const char *name, const QByteArray &bytes) const
    {
        std::vector<double> unused;
        row(name, bytes.size(), time(bytes, m_reference, m_widths, unused));
    }

private:
    std::vector<int> m_widths;
    QByteArray m_reference;
    std::vector<double> m_referenceMs;
    int m_over = 0;
};

// The files of a folder matching the pattern, by name, with their bytes.
void eachFile(const char *folder, const QString &pattern, const std::function<void(const QString &, const QByteArray &)> &f)
{
    const QDir dir(QString::fromUtf8(folder));
    for (const QString &name : dir.entryList({pattern}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            f(name, file.readAll());
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Reading builds fonts, which need a GUI application but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    Table table;
    table.printHead();
    for (const Case &c : cases()) {
        if (QByteArrayView(c.name).contains(only))
            table.run(c.name, c.bytes);
    }
    // The regression files of the tests, each once a hang or a quadratic case.
    eachFile(REGRESSIONS_DIR, QStringLiteral("*.rtf"), [&](const QString &name, const QByteArray &bytes) {
        const QByteArray label = "file " + name.toUtf8();
        if (QByteArrayView(label).contains(only))
            table.run(label.constData(), bytes);
    });
    table.printSummary();
    if (only.isEmpty()) {
        eachFile(LESSONS_DIR, QStringLiteral("*.rtf"), [&](const QString &name, const QByteArray &bytes) {
            table.runLesson(qPrintable(QStringLiteral("lesson ") + name), bytes);
        });
    }
    return 0;
}
