// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/controlinterfaces.h"
#include "toolkit/types.h"

#include <QAction>
#include <QWidget>

// Non-visual holders kept in the definition as hidden widgets, so that they
// are named members of the form like every other component.
class TActionList : public QWidget
{
    Q_OBJECT

public:
    explicit TActionList(QWidget *parent = nullptr);
};

class TAction : public QWidget, public Toolkit::Control
{
    Q_OBJECT

public:
    explicit TAction(QWidget *parent = nullptr);

    bool Windowed() const override { return false; }
    TNotifyEvent *Event(QByteArrayView name) override { return name == "OnExecute" ? &OnExecute : nullptr; }

    QString Caption() const;
    QAction *action() const { return m_action; }
    void Execute();

    TNotifyEvent OnExecute;

private:
    QAction *m_action;
};
