// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessonfacts.h"

#include "rtf/rtfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QTest>
#include <QTextDocument>

#include <memory>
#include <vector>

// The lesson reader against Qt's own rich-text reader: the ten lessons read
// by rtf::read, and the same content given to QTextDocument::setHtml() as
// the HTML that Qt writes for the documents we read; then each laid out at
// its label's width. Each row is timed by QBENCHMARK in the same process,
// over and over, so both readers meet the same warm caches; the driver runs
// it with -median and -o -,csv and prints the ratios beside their goals.
namespace {

const QList<LessonFacts::LessonLabel> &lessons()
{
    return LessonFacts::lesson().lessonLabels;
}

QString nameOf(const LessonFacts::LessonLabel &l)
{
    return l.form + u'.' + l.label;
}

using Docs = std::vector<std::unique_ptr<QTextDocument>>;

std::unique_ptr<QTextDocument> fromHtml(const QString &html)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setHtml(html);
    return doc;
}

} // namespace

class ReaderBench : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const LessonFacts::LessonLabel &l : lessons()) {
            QFile file(QStringLiteral(":/lessons/%1.rtf").arg(nameOf(l)));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(nameOf(l)));
            m_rtf.push_back(file.readAll());
            m_html.push_back(rtf::read(m_rtf.back())->toHtml());
        }
    }

    void read_data()
    {
        QTest::addColumn<bool>("ours");
        QTest::newRow("rtf::read") << true;
        QTest::newRow("setHtml") << false;
    }

    // All ten lessons read; what was read is destroyed after the timing.
    void read()
    {
        QFETCH(bool, ours);
        std::vector<Docs> kept;
        QBENCHMARK {
            Docs &docs = kept.emplace_back();
            for (size_t i = 0; i < m_rtf.size(); ++i)
                docs.push_back(ours ? rtf::read(m_rtf[i]) : fromHtml(m_html[i]));
        }
    }

    void layout_data()
    {
        QTest::addColumn<bool>("ours");
        QTest::addColumn<int>("lesson");
        for (int i = 0; i < lessons().size(); ++i) {
            QTest::addRow("rtf::read %s", qPrintable(nameOf(lessons().at(i)))) << true << i;
            QTest::addRow("setHtml %s", qPrintable(nameOf(lessons().at(i)))) << false << i;
        }
    }

    // One lesson laid out at its label's width: every time in full, since a
    // new page size lays the whole document out again.
    void layout()
    {
        QFETCH(bool, ours);
        QFETCH(int, lesson);
        const auto doc = ours ? rtf::read(m_rtf.at(size_t(lesson))) : fromHtml(m_html.at(size_t(lesson)));
        const int width = lessons().at(lesson).textWidth();
        QBENCHMARK {
            doc->setTextWidth(width);
            doc->documentLayout()->documentSize();
        }
    }

private:
    std::vector<QByteArray> m_rtf;
    std::vector<QString> m_html;
};

QTEST_MAIN(ReaderBench)
#include "reader_bench.moc"
