// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessonrun.h"

#include "app/lesson.h"
#include "toolkit/application.h"
#include "toolkit/forms.h"

#include <QApplication>
#include <QTest>

// The program built with a damaged window definition: start-up must end in
// the error box, with exit code 0 and no window shown.
class tst_Damaged : public QObject
{
    Q_OBJECT

private slots:
    void errorBoxThenCleanEnd();
};

namespace {

class ShowWatcher : public QObject
{
public:
    bool formShown = false;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && qobject_cast<TForm *>(o))
            formShown = true;
        return false;
    }
};

} // namespace

void tst_Damaged::errorBoxThenCleanEnd()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support )")));
    lessonInitialize();
    ShowWatcher watcher;
    qApp->installEventFilter(&watcher);
    MessageAnswerer answers;

    QCOMPARE(lessonMain(), 0);

    QCOMPARE(answers.texts.size(), 1);
    QVERIFY(answers.anyCritical);
    QCOMPARE(answers.captions.first(), QStringLiteral("Буквоград"));
    QVERIFY2(answers.texts.first().contains(QStringLiteral(EXPECTED_IN_MESSAGE)), qPrintable(answers.texts.first()));
    QVERIFY(answers.allWhole);
    QVERIFY(!watcher.formShown);
    qApp->removeEventFilter(&watcher);
}

int main(int argc, char **argv)
{
    tst_Damaged test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_damaged.moc"
