// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/actions.h"

#include "toolkit/properties.h"

// Both holders hide themselves explicitly, so showing their parent leaves them hidden; a triggered
// QAction reaches the OnExecute handler through Execute.
TActionList::TActionList(QWidget *parent)
    : QWidget(parent)
{
    setVisible(false);
}

TAction::TAction(QWidget *parent)
    : QWidget(parent), m_action(new QAction(this))
{
    setVisible(false);
    connect(m_action, &QAction::triggered, this, &TAction::Execute);
}

QString TAction::Caption() const
{
    return Toolkit::stringProperty(this, "Caption");
}

void TAction::Execute()
{
    // With no handler set, triggering the action does nothing.
    if (OnExecute)
        OnExecute(this);
}
