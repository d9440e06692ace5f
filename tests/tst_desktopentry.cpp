// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lesson.h"
#include "toolkit/application.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

// A Wayland desktop finds the window's icon and name through the desktop
// entry that the program names; the package installs it as APP_ID.
class tst_DesktopEntry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void namesTheInstalledEntry();
};

void tst_DesktopEntry::init()
{
    // Starting the program must not make Qt complain.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void tst_DesktopEntry::namesTheInstalledEntry()
{
    lessonInitialize();
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(APP_ID));
}

QTEST_APPLESS_MAIN(tst_DesktopEntry)
#include "tst_desktopentry.moc"
