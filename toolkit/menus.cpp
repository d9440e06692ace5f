// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/menus.h"

#include "toolkit/actions.h"
#include "toolkit/exception.h"
#include "toolkit/properties.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyleOptionMenuItem>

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
            const QString actionName = Toolkit::stringProperty(item, "Action");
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

// The bar highlights the item under the pointer too; that alone is no menu
// mode. In menu mode the bar has the keyboard, or a menu of its is down.
bool TMainMenu::InMenuMode() const
{
    if (auto popup = qobject_cast<QMenu *>(QApplication::activePopupWidget()); popup && popup->parentWidget() == this)
        return true;
    return hasFocus() && activeAction() != nullptr;
}

void TMainMenu::ToggleMenuMode()
{
    if (InMenuMode()) {
        // Leaves menu mode altogether, closing a menu that is down.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        if (InMenuMode()) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QMenuBar::keyPressEvent(&escape);
        }
        return;
    }
    // The bar's own way into menu mode is a tap of Alt: the window sees the
    // Alt key go down and come up with nothing between.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(window(), &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(window(), &up);
}

void TMainMenu::keyPressEvent(QKeyEvent *event)
{
    if (!InMenuMode()) {
        // The focus was left here when menu mode ended: the key is the window's.
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_F10 && !(event->modifiers() & ~Qt::KeypadModifier)) {
        ToggleMenuMode();
        event->accept();
        return;
    }
    QMenuBar::keyPressEvent(event);
    // In menu mode a key that chooses nothing is swallowed, never passed on.
    event->accept();
}

// Fusion highlights a title only while its menu is down; in menu mode with
// no menu down the chosen title shows highlighted too, so a pupil sees
// that the bar has the keyboard.
void TMainMenu::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    QMenuBar::initStyleOption(option, action);
    if ((option->state & QStyle::State_Selected) && InMenuMode())
        option->state |= QStyle::State_Sunken;
}

TMenuItem::TMenuItem(QWidget *parent)
    : QMenu(parent)
{
}

QString TMenuItem::Caption() const
{
    if (m_item && Toolkit::definitionValue(this, "Action").isValid())
        return m_item->text();
    return Toolkit::stringProperty(this, "Caption");
}
