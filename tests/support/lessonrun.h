// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/lesson.h"

#include <QAccessible>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QWidget;

// Drives the whole program in this process. The program's state is global,
// so every scenario runs in a process of its own (see CMakeLists.txt).
struct LessonRun {
    int exitCode = -1;
    // True when the program ended by itself, false when the harness had to
    // stop it after the driver returned.
    bool ended = false;
};

// Runs the program's real start-up; the driver runs inside its event loop
// once the run step has shown the main window.
LessonRun runLesson(const std::function<void()> &driver);

// How a message box is dismissed.
enum class Dismiss { OkButton, Enter, Escape };

// Answers every message box that the program shows, recording its caption,
// text and icon, and whether it had exactly one OK button.
class MessageAnswerer
{
public:
    explicit MessageAnswerer(Dismiss how = Dismiss::OkButton);
    ~MessageAnswerer();

    QStringList texts;
    QStringList captions;
    bool allPlain = true;     // no icon, one "OK" that is default and escape
    bool allAlerts = true;    // each read as an alert: caption, text once, its "OK"
    bool anyCritical = false; // an error box was shown
    bool allWhole = true;     // each showed its whole text, on the screen

private:
    struct Private;
    Private *d;
};

// Calls action once a modal window (other than a message box) is active,
// from inside its modal loop.
void whenModal(const std::function<void(QWidget *modal)> &action);

// Names of the program's windows that are visible now.
QStringList visibleForms();

// The family that text of a Liberation family is drawn in: that family, or
// on a system without it (the croscore runs), its alternative of the same
// metrics.
QString drawnFamily(const QString &liberation);

// One node of a window's accessible tree, as a screen reader gets it.
struct AccessibleNode {
    QAccessible::Role role;
    QString name;
    QString description;
    QString value;
    QObject *object;
    int depth;
};

// The accessible tree under widget, depth first, widget itself first.
QList<AccessibleNode> accessibleTree(QWidget *widget);
