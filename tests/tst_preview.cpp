// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lesson.h"
#include "forms/Unit1.h"
#include "toolkit/application.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The preview tool run as a teacher would run it, into a folder of its own.
class tst_Preview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void everyPicture();
    void picture_data();
    void picture();
    void menuModeHighlightsTheFirstTitle_data();
    void menuModeHighlightsTheFirstTitle();
    void sameWithEverySystemFont();

private:
    QTemporaryDir m_out;
    int m_menuHeight = 0;
    QRect m_firstTitle;
};

namespace {

const QStringList pictures = {
    u"Form1"_s, u"Form1-menumode"_s, u"Form2"_s, u"AboutBox"_s, u"Form9"_s, u"Form3"_s, u"Form4"_s, u"Form5"_s,
    u"message-accepted"_s, u"message-retry"_s, u"message-goodbye"_s,
};

int colours(const QImage &image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            seen.insert(image.pixel(x, y));
    }
    return seen.size();
}

bool runTool(const QString &out, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(PREVIEW_TOOL), {out});
    return tool.waitForFinished(120000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

} // namespace

void tst_Preview::initTestCase()
{
    QVERIFY(m_out.isValid());
    QVERIFY(runTool(m_out.path()));

    // The intro's menu bar, as the program builds it on the same platform.
    lessonInitialize();
    TForm1 intro;
    intro.Show();
    m_menuHeight = intro.menuBar()->height();
    QVERIFY(m_menuHeight > 0);
    m_firstTitle = intro.menuBar()->actionGeometry(intro.menuBar()->actions().value(0));
    QVERIFY(!m_firstTitle.isEmpty());
    QCOMPARE(intro.centralWidget()->y(), m_menuHeight);
    intro.Hide();
}

void tst_Preview::init()
{
    QTest::failOnWarning(QRegularExpression(u"^(?!This plugin does not support )"_s));
}

void tst_Preview::everyPicture()
{
    QStringList expected;
    for (const QString &name : pictures)
        expected << name + u".png"_s << name + u"@2x.png"_s;
    expected.sort();
    QCOMPARE(QDir(m_out.path()).entryList(QDir::Files, QDir::Name), expected);
}

void tst_Preview::picture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size"); // at scale 1; empty: a message box, sized to its text
    const QSize quiz(492, 373);
    QTest::newRow("intro") << u"Form1"_s << QSize(492, 354);
    QTest::newRow("intro in menu mode") << u"Form1-menumode"_s << QSize(492, 354);
    QTest::newRow("naming quiz") << u"Form2"_s << quiz;
    QTest::newRow("About box") << u"AboutBox"_s << QSize(298, 213);
    QTest::newRow("code table") << u"Form9"_s << QSize(146, 213);
    QTest::newRow("values quiz") << u"Form3"_s << quiz;
    QTest::newRow("joining quiz") << u"Form4"_s << quiz;
    QTest::newRow("comparison quiz") << u"Form5"_s << quiz;
    for (const QString &message : {u"message-accepted"_s, u"message-retry"_s, u"message-goodbye"_s})
        QTest::newRow(qPrintable(message)) << message << QSize();
}

void tst_Preview::picture()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QImage once(QDir(m_out.path()).filePath(name + u".png"_s), "PNG");
    const QImage twice(QDir(m_out.path()).filePath(name + u"@2x.png"_s), "PNG");
    QVERIFY(!once.isNull());
    QVERIFY(!twice.isNull());

    if (size.isValid()) {
        // The client area as designed, below the menu bar on the intro.
        const QSize expected = name.startsWith(u"Form1") ? size + QSize(0, m_menuHeight) : size;
        QCOMPARE(once.size(), expected);
    } else {
        // Wide enough for its caption beside the title-bar buttons.
        QVERIFY2(once.width() > 200 && once.height() > 40 && once.width() > once.height(),
                 qPrintable(u"%1 x %2"_s.arg(once.width()).arg(once.height())));
    }
    QCOMPARE(twice.size(), once.size() * 2);

    // The window's colour at its corner, and more than a flat fill.
    const QColor face = QApplication::palette().color(QPalette::Window);
    QCOMPARE(QColor(once.pixel(once.width() - 1, once.height() - 1)), face);
    QCOMPARE(QColor(twice.pixel(twice.width() - 1, twice.height() - 1)), face);
    QVERIFY(colours(once) > 8);

    // Twice the scale is drawn at that scale, not the small picture enlarged:
    // its text has edges that no doubled pixel has.
    const QImage enlarged = once.convertToFormat(QImage::Format_RGB32).scaled(twice.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QImage sharp = twice.convertToFormat(QImage::Format_RGB32);
    int differ = 0;
    for (int y = 0; y < sharp.height(); ++y) {
        for (int x = 0; x < sharp.width(); ++x)
            differ += sharp.pixel(x, y) != enlarged.pixel(x, y);
    }
    QVERIFY2(differ > sharp.width() * sharp.height() / 100, qPrintable(QString::number(differ)));
}

void tst_Preview::menuModeHighlightsTheFirstTitle_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("scale");
    QTest::newRow("scale 1") << QString() << 1;
    QTest::newRow("scale 2") << u"@2x"_s << 2;
}

// In menu mode «Файл» is drawn as chosen, and nothing else changes.
void tst_Preview::menuModeHighlightsTheFirstTitle()
{
    QFETCH(QString, suffix);
    QFETCH(int, scale);
    const QImage idle = QImage(QDir(m_out.path()).filePath(u"Form1"_s + suffix + u".png"_s), "PNG")
                            .convertToFormat(QImage::Format_RGB32);
    const QImage menuMode = QImage(QDir(m_out.path()).filePath(u"Form1-menumode"_s + suffix + u".png"_s), "PNG")
                                .convertToFormat(QImage::Format_RGB32);
    QVERIFY(!idle.isNull());
    QCOMPARE(menuMode.size(), idle.size());

    const QRect title(m_firstTitle.topLeft() * scale, m_firstTitle.size() * scale);
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    int differ = 0;
    int highlighted = 0;
    for (int y = 0; y < idle.height(); ++y) {
        for (int x = 0; x < idle.width(); ++x) {
            if (idle.pixel(x, y) == menuMode.pixel(x, y))
                continue;
            QVERIFY2(title.contains(x, y), qPrintable(u"(%1, %2) differs outside %3 x %4"_s.arg(x).arg(y)
                                                          .arg(title.width()).arg(title.height())));
            ++differ;
            highlighted += QColor(menuMode.pixel(x, y)) == highlight;
        }
    }
    // Most of the title's rectangle takes the highlight colour.
    QVERIFY2(highlighted > title.width() * title.height() / 2, qPrintable(u"%1 of %2"_s.arg(highlighted).arg(differ)));
}

int main(int argc, char **argv)
{
    tst_Preview test;
    return QTest::qExec(&test, argc, argv);
}

// The program draws only with the folder of its design families. Given
// the whole system's fonts, as any other program is, it must draw every
// window and message the same, pixel for pixel: the same rules for hinting
// and smoothing, and no character that another family would stand in for.
void tst_Preview::sameWithEverySystemFont()
{
    QTemporaryDir everyFont;
    QVERIFY(everyFont.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"FONTCONFIG_PATH"_s, QStringLiteral(SYSTEM_FONTCONFIG_DIR));
    QVERIFY(runTool(everyFont.path(), environment));
    const QStringList names = QDir(m_out.path()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(QDir(everyFont.path()).entryList(QDir::Files, QDir::Name), names);
    for (const QString &name : names) {
        const QImage ours(QDir(m_out.path()).filePath(name), "PNG");
        const QImage system(QDir(everyFont.path()).filePath(name), "PNG");
        QVERIFY2(!ours.isNull() && ours == system, qPrintable(name));
    }
}

#include "tst_preview.moc"
