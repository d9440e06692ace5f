// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QMarginsF>
#include <QPair>
#include <QRect>

class QWidget;

namespace Toolkit {

// What the windows must know of the window manager: whether one runs, the
// frame it will put around a window before that window is shown, and
// windows that another program destroyed. This one answers from what Qt
// knows: a window manager runs, and a kind of window gets the frame Qt last
// reported for a shown window of that kind. A desktop that can tell more
// installs its own (useWindowManager) before the first window is made.
class WindowManager
{
public:
    virtual ~WindowManager();

    virtual bool runs() const { return true; }
    // Asks, without waiting, for the frame of a window that will be shown
    // soon; false when it will not be asked.
    virtual bool askForFrame(QWidget *) { return false; }
    // The frame a top-level window that is not yet shown will get; empty
    // when it cannot be known before it shows. Device-independent pixels,
    // fractional where the device pixels do not divide by the scale.
    virtual QMarginsF frameBeforeShowing(QWidget *window) { return learned(window); }
    // Remembers the frame of a shown window, for later windows of its kind.
    virtual void learnFrame(QWidget *window);
    // Gives a made window that is not yet shown a title bar with the close
    // button alone: no window-menu button (where the window manager draws the
    // icon on it), and no minimise or maximise, as far as the window manager
    // lets a window ask.
    virtual void withoutWindowMenuButton(QWidget *) {}
    // Told where placeCentred centred a window, so that one placed before its
    // frame could be known is centred again when it is.
    virtual void placed(QWidget *, const QRect & /*area*/) {}
    // True when another program destroyed the window's native window: it
    // must let go of it before it is shown again.
    virtual bool windowLost(const QWidget *) const { return false; }

protected:
    // The frame follows from the window's flags and whether it can be
    // resized (openbox, for one, gives a resizable window a bottom handle).
    using Kind = QPair<int, bool>;
    static Kind kindOf(const QWidget *window);
    QMarginsF learned(const QWidget *window) const { return m_frames.value(kindOf(window)); }
    bool knows(const QWidget *window) const { return m_frames.contains(kindOf(window)); }
    void remember(const QWidget *window, const QMarginsF &frame) { m_frames.insert(kindOf(window), frame); }

private:
    QHash<Kind, QMarginsF> m_frames; // device-independent pixels
};

WindowManager &windowManager();
// The program's window manager from now on; it lives as long as the process.
void useWindowManager(WindowManager *manager);

} // namespace Toolkit
