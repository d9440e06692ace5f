// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QWindow;
class TForm;

// Finding the program's windows and controls, and acting on them as the
// pupil does, for the whole-program scenarios.

// The program's window of that name, or nullptr.
TForm *form(const QString &name);

template<class T>
T *control(const QWidget *window, const QString &name)
{
    return window->findChild<T *>(name);
}

template<class T>
T *control(const QWidget *window, const char *name)
{
    return control<T>(window, QString::fromLatin1(name));
}

// Stops the calling test function when a helper has failed.
#define CHECKED(call) \
    do { \
        call; \
        if (QTest::currentTestFailed()) \
            return; \
    } while (false)

// A click on the box's check mark.
void clickBox(QCheckBox *box);

// A click on the window's next button ">".
void pressNext(TForm *window);

// What the window system does for the title bar's close button.
void closeByTitleBar(QWidget *window);

// Picks word in a list as the pupil does: opens its popup, points at the
// item, clicks it.
void choose(QComboBox *list, const QString &word);

// A key as the window system delivers it: its modifiers pressed, the key
// pressed and released, the modifiers released, each event with the
// modifiers held before it. Each goes to window while it lives, and to the
// window of the focused widget once a step has closed it (Alt closes a popup menu,
// which deletes itself). A modifier alone is passed as key with no mods.
void typeKey(QWindow *window, Qt::Key key, const QString &text, Qt::KeyboardModifiers mods);

// Turns the mouse wheel by notches (positive: away from the pupil) with the
// pointer over widget, as the window system delivers it: Qt then gives the
// focus to a widget that takes it by the wheel.
void turnWheel(QWidget *widget, int notches);
