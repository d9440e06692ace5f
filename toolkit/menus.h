// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/control.h"

#include <QMenu>
#include <QMenuBar>

// The menu bar. Its items are TMenuItem children, top-level ones holding
// the items of their drop-down menu; Loaded() builds the real menus, with
// the actions of its window.
class TMainMenu : public QMenuBar, public Toolkit::Control
{
    Q_OBJECT

public:
    explicit TMainMenu(QWidget *parent = nullptr);
    void Loaded() override;
    bool Windowed() const override { return true; }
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
