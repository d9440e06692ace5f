// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/windowmanager.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace Toolkit {

namespace {

WindowManager *g_windowManager = nullptr;

} // namespace

WindowManager::~WindowManager() = default;

WindowManager::Kind WindowManager::kindOf(const QWidget *window)
{
    return {int(window->windowFlags()), window->minimumSize() == window->maximumSize()};
}

void WindowManager::learnFrame(QWidget *window)
{
    if (!window->isVisible() || !window->windowHandle())
        return;
    const QMargins frame = window->windowHandle()->frameMargins();
    if (!frame.isNull())
        remember(window, QMarginsF(frame));
}

WindowManager &windowManager()
{
    static WindowManager qtsOwn;
    return g_windowManager ? *g_windowManager : qtsOwn;
}

void useWindowManager(WindowManager *manager)
{
    g_windowManager = manager;
}

QPointF centredFramePosition(const QSizeF &outer, const QRect &area, const QRect &workArea)
{
    QPointF p(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
    if (outer.width() > workArea.width())
        p.setX(workArea.x());
    if (outer.height() > workArea.height())
        p.setY(workArea.y());
    return p;
}

void placeCentred(QWidget *window, const QRect &area)
{
    QScreen *screen = QGuiApplication::screenAt(area.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QMarginsF frame = windowManager().frameBeforeShowing(window);
    const QRect workArea = screen->availableGeometry();
    const QPointF topLeft = centredFramePosition(QSizeF(window->size()).grownBy(frame), area, workArea);
    // The client's own place: asking the window manager made the window, and
    // Qt moves a made window by a frame it does not know yet. Rounded once,
    // to the nearest pixel, so that the centre is off by at most half a pixel;
    // a frame kept on the work area's edge is rounded into it.
    QPointF client = topLeft + QPointF(frame.left(), frame.top());
    if (topLeft.x() == workArea.x())
        client.setX(workArea.x() + std::ceil(frame.left()));
    if (topLeft.y() == workArea.y())
        client.setY(workArea.y() + std::ceil(frame.top()));
    window->setGeometry(QRect(client.toPoint(), window->size()));
    windowManager().placed(window, area);
}

QIcon blankIcon()
{
    static const QIcon icon = [] {
        QIcon blank;
        for (int side : {16, 32}) {
            QPixmap pixmap(side, side);
            pixmap.fill(Qt::transparent);
            blank.addPixmap(pixmap);
        }
        return blank;
    }();
    return icon;
}

} // namespace Toolkit
