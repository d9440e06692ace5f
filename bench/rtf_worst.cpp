// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
// Times rtf::read on hostile 64 KiB inputs and prints median/min/max per case
// against the 10 ms goal. It only prints figures: nothing passes or fails.
// An argument picks the cases whose name contains it (for a profiler).

#include "rtf/rtfreader.h"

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
constexpr int Runs = 25;
constexpr double GoalMs = 10.0;

const QByteArray Head = QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049 ");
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
    };
    return list;
}

struct Stats
{
    double median, min, max;
};

Stats time(const QByteArray &bytes)
{
    std::vector<double> ms;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const auto document = rtf::read(bytes);
        ms.push_back(timer.nsecsElapsed() / 1e6);
        if (!document)
            std::fprintf(stderr, "not read as RTF\n");
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

void row(const char *name, qsizetype size, const Stats &s)
{
    std::printf("%-36s %7lld %9.2f %9.2f %9.2f  %s\n", name, static_cast<long long>(size), s.median, s.min, s.max,
                s.median <= GoalMs ? "within" : "OVER");
}

} // namespace

int main(int argc, char **argv)
{
    // Reading builds fonts, which need a GUI application but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    rtf::read("{\\rtf1 warm-up}");
    std::printf("rtf::read, %d runs per case, goal %.0f ms per 64 KiB input\n\n", Runs, GoalMs);
    std::printf("%-36s %7s %9s %9s %9s  %s\n", "case", "bytes", "median ms", "min ms", "max ms", "goal");
    for (const Case &c : cases()) {
        if (QByteArrayView(c.name).contains(only))
            row(c.name, c.bytes.size(), time(c.bytes));
    }
    if (!only.isEmpty())
        return 0;

    // The real lessons, for scale.
    const QDir lessons(QStringLiteral(LESSONS_DIR));
    for (const QString &name : lessons.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name)) {
        QFile file(lessons.filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            row(qPrintable(u"lesson "_qs + name), bytes.size(), time(bytes));
        }
    }
    return 0;
}
