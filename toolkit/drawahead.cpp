// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/drawahead.h"

#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace Toolkit {

namespace {

// One window's drawing, at the scale of the screen it will be shown on.
void drawOutOfSight(QWidget *window)
{
    if (window->isVisible())
        return;
    const QScreen *screen = window->screen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    // The format of an X window's backing store: glyphs are cached per
    // format and scale, so only the same ones are found again at the show.
    // Drawn a strip at a time, into one strip: a whole window's image would
    // add its size to the program's peak memory.
    constexpr int Strip = 32;
    QImage strip(QSize(window->width(), Strip) * ratio, QImage::Format_RGB32);
    strip.setDevicePixelRatio(ratio);
    for (int y = 0; y < window->height(); y += Strip)
        window->render(&strip, QPoint(), QRegion(0, y, window->width(), Strip));
}

class DrawingAheadInTurn : public QObject
{
public:
    explicit DrawingAheadInTurn(const QList<QWidget *> &windows)
        : QObject(windows.first()), m_windows(windows.begin(), windows.end())
    {
        // Each but the last, whose show has no window after it.
        for (qsizetype i = 0; i + 1 < windows.size(); ++i)
            windows[i]->installEventFilter(this);
    }

protected:
    // A window's first paint on screen is flushed before the loop turns
    // again; its drawing out of sight is no showing.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && static_cast<QWidget *>(watched)->isVisible()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [next = m_windows.value(m_windows.indexOf(watched) + 1)] {
                if (next)
                    drawOutOfSight(next);
            });
        }
        return false;
    }

private:
    QList<QPointer<QWidget>> m_windows;
};

} // namespace

void drawAheadInTurn(const QList<QWidget *> &windows)
{
    if (windows.size() > 1)
        new DrawingAheadInTurn(windows);
}

} // namespace Toolkit
