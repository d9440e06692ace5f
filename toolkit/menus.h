// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/controlinterfaces.h"

#include <QMenu>
#include <QMenuBar>

// The menu bar. Its items are TMenuItem children, top-level ones holding
// the items of their drop-down menu; Loaded() builds the real menus, with
// the actions of its window.
//
// While the bar is in menu mode (entered by a tap of Alt or by F10, or with
// a drop-down menu open) it takes every key, so none reaches the window;
// out of menu mode it holds no key at all, even when the keyboard focus was
// left on it.
class TMainMenu : public QMenuBar, public Toolkit::Control
{
    Q_OBJECT

public:
    explicit TMainMenu(QWidget *parent = nullptr);
    void Loaded() override;
    bool Windowed() const override { return true; }

    // A drop-down menu of the bar is open, or the bar has the keyboard.
    bool InMenuMode() const;
    // F10: enters menu mode as a tap of Alt does, or leaves it.
    void ToggleMenuMode();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
};

// A menu item: Caption (a "-" caption is a separator line) or Action, the
// name of a TAction whose caption and OnExecute it takes.
class TMenuItem : public QMenu
{
    Q_OBJECT

public:
    explicit TMenuItem(QWidget *parent = nullptr);

    QString Caption() const;
    QAction *item() const { return m_item; }

private:
    friend class TMainMenu;
    QAction *m_item = nullptr;
};
