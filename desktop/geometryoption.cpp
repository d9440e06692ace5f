// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/geometryoption.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// Qt applies the option to the first window it shows, just before the
// window's show event; the filter goes once that window has shown.
class FirstWindowOnScreen : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto window = qobject_cast<QWindow *>(object);
        if (event->type() != QEvent::Show || !window || window->type() != Qt::Window)
            return false;
        deleteLater();
        qApp->removeEventFilter(this);
        QScreen *screen = window->screen();
        if (!screen || screen->geometry().intersects(window->frameGeometry()))
            return false;
        // Qt moved the native window behind the widget's back: the widget
        // still holds where the program placed it.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->windowHandle() == window)
                window->setGeometry(widget->geometry());
        }
        return false;
    }
};

} // namespace

namespace Desktop {

void keepOptionGeometryOnScreen()
{
    qApp->installEventFilter(new FirstWindowOnScreen(qApp));
}

} // namespace Desktop
