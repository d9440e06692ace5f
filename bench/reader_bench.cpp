// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessonfacts.h"
#include "probe.h"

#include "rtf/rtfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <memory>
#include <vector>

// The lesson reader against Qt's own rich-text reader: the ten lessons read
// by rtf::read, and the same content given to QTextDocument::setHtml() as
// the HTML that Qt writes for the documents we read; then each laid out at
// its label's width. Reports raw samples; the driver takes the medians.
namespace {

constexpr int Iterations = 40;

const QList<LessonFacts::LessonLabel> &lessons()
{
    return LessonFacts::lesson().lessonLabels;
}

QString nameOf(const LessonFacts::LessonLabel &l)
{
    return l.form + u'.' + l.label;
}

using Docs = std::vector<std::unique_ptr<QTextDocument>>;

Docs readRtf(const std::vector<QByteArray> &rtf)
{
    Docs docs;
    for (const QByteArray &bytes : rtf)
        docs.push_back(rtf::read(bytes));
    return docs;
}

Docs readHtml(const std::vector<QString> &html)
{
    Docs docs;
    for (const QString &text : html) {
        auto doc = std::make_unique<QTextDocument>();
        doc->setHtml(text);
        docs.push_back(std::move(doc));
    }
    return docs;
}

// The time to read, without the time to destroy what was read.
template<class F>
qint64 timeRead(F read)
{
    QElapsedTimer clock;
    clock.start();
    Docs docs = read();
    return clock.nsecsElapsed();
}

qint64 timeLayout(Docs docs, std::vector<qint64> *each)
{
    qint64 total = 0;
    for (size_t i = 0; i < docs.size(); ++i) {
        QElapsedTimer clock;
        clock.start();
        docs[i]->setTextWidth(lessons().at(i).textWidth());
        docs[i]->documentLayout()->documentSize();
        const qint64 ns = clock.nsecsElapsed();
        (*each)[i] = ns;
        total += ns;
    }
    return total;
}

void reportEach(const char *prefix, const std::vector<qint64> &each)
{
    for (size_t i = 0; i < each.size(); ++i)
        Bench::report(QByteArray(prefix).append(nameOf(lessons().at(i)).toLatin1()).constData(), each[i]);
}

} // namespace

int main(int, char **)
{
    int qtArgc = 1;
    char name[] = "bench_reader";
    char *qtArgv[] = {name, nullptr};
    QGuiApplication app(qtArgc, qtArgv);

    std::vector<QByteArray> rtf;
    std::vector<QString> html;
    for (const LessonFacts::LessonLabel &l : lessons()) {
        QFile file(QStringLiteral(":/lessons/%1.rtf").arg(nameOf(l)));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("lesson %s missing", qPrintable(nameOf(l)));
        rtf.push_back(file.readAll());
        html.push_back(rtf::read(rtf.back())->toHtml());
    }

    std::vector<qint64> each(lessons().size());
    for (int i = 0; i < Iterations; ++i) {
        // Alternately first, so that neither always meets warm caches.
        if (i % 2 == 0) {
            Bench::report("read_rtf", timeRead([&] { return readRtf(rtf); }));
            Bench::report("read_html", timeRead([&] { return readHtml(html); }));
        } else {
            Bench::report("read_html", timeRead([&] { return readHtml(html); }));
            Bench::report("read_rtf", timeRead([&] { return readRtf(rtf); }));
        }
    }
    auto layoutRtf = [&] {
        Bench::report("layout_rtf", timeLayout(readRtf(rtf), &each));
        reportEach("layout_rtf:", each);
    };
    auto layoutHtml = [&] {
        Bench::report("layout_html", timeLayout(readHtml(html), &each));
        reportEach("layout_html:", each);
    };
    for (int i = 0; i < Iterations; ++i) {
        if (i % 2 == 0) {
            layoutRtf();
            layoutHtml();
        } else {
            layoutHtml();
            layoutRtf();
        }
    }
    return 0;
}
