// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/menus.h"

#include "toolkit/actions.h"
#include "toolkit/exception.h"

TMainMenu::TMainMenu(QWidget *parent)
    : QMenuBar(parent)
{
    setNativeMenuBar(false);
}

void TMainMenu::Loaded()
{
    const QWidget *form = window();
    const QList<TMenuItem *> top = findChildren<TMenuItem *>(QString(), Qt::FindDirectChildrenOnly);
    for (TMenuItem *menu : top) {
        menu->setTitle(menu->Caption());
        menu->m_item = addMenu(menu);
        const QList<TMenuItem *> items = menu->findChildren<TMenuItem *>(QString(), Qt::FindDirectChildrenOnly);
        for (TMenuItem *item : items) {
            const QString actionName = item->property("Action").toString();
            if (!actionName.isEmpty()) {
                auto action = form->findChild<TAction *>(actionName);
                if (!action)
                    throw Exception(QStringLiteral("Ошибка чтения %1.%2.Action: нет действия «%3»")
                                        .arg(form->objectName(), item->objectName(), actionName));
                action->action()->setText(action->Caption());
                menu->addAction(action->action());
                item->m_item = action->action();
            } else if (item->Caption() == QLatin1String("-")) {
                item->m_item = menu->addSeparator();
            } else {
                item->m_item = menu->addAction(item->Caption());
            }
        }
    }
}

TMenuItem::TMenuItem(QWidget *parent)
    : QMenu(parent)
{
}

QString TMenuItem::Caption() const
{
    if (m_item && property("Action").isValid())
        return m_item->text();
    return property("Caption").toString();
}
