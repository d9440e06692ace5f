// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/preparation.h"

#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace Toolkit {

void prepare(QWidget *window)
{
    if (window->isVisible())
        return;
    const QScreen *screen = window->screen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    // The format of an X window's backing store: glyphs are cached per
    // format and scale, so only the same ones are found again at the show.
    QImage image(window->size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    window->render(&image);
}

namespace {

class IdlePreparation : public QObject
{
public:
    IdlePreparation(QWidget *shown, const QList<QWidget *> &hidden)
        : QObject(shown), m_shown(shown)
    {
        for (QWidget *w : hidden)
            m_queue.append(w);
        // A zero timer runs once per turn of the event loop, after the input
        // and frames that came meanwhile.
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, &IdlePreparation::step);
        shown->installEventFilter(this);
    }

protected:
    // The first paint is flushed before the loop turns again.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_shown && event->type() == QEvent::Paint) {
            m_shown->removeEventFilter(this);
            m_timer.start();
        }
        return false;
    }

private:
    void step()
    {
        while (!m_queue.isEmpty()) {
            QPointer<QWidget> next = m_queue.takeFirst();
            if (next) {
                prepare(next);
                break;
            }
        }
        if (m_queue.isEmpty()) {
            m_timer.stop();
            deleteLater();
        }
    }

    QWidget *m_shown;
    QList<QPointer<QWidget>> m_queue;
    QTimer m_timer;
};

} // namespace

void prepareWhenIdle(QWidget *shown, const QList<QWidget *> &hidden)
{
    if (!hidden.isEmpty())
        new IdlePreparation(shown, hidden);
}

} // namespace Toolkit
