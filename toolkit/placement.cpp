// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/placement.h"

#include "toolkit/windowmanager.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace Toolkit {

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

} // namespace Toolkit
