// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "probe.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

// The yardstick: a bare Qt Widgets program with one window of the intro's
// client size and one label, nothing else.
int main(int argc, char **argv)
{
    const Bench::Mode mode = Bench::modeOf(argc, argv);
    // Like the program, Qt sees no command line.
    int qtArgc = 1;
    char name[] = "bench_bare_window";
    char *qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);

    QWidget window;
    window.resize(492, 354);
    QLabel label(QStringLiteral("Символьные переменные"), &window);
    label.move(16, 24);

    Bench::FirstPaint probe([&window] { return &window; }, mode);
    if (mode != Bench::Mode::Show)
        app.installEventFilter(&probe);
    window.show();
    return app.exec();
}
