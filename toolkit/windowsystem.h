// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

// What the window manager does to the program's windows, as far as the
// windows must know it: whether one runs, the frame it puts around a window,
// and X windows that another program destroys. Off X11 every answer is the
// neutral one (a window manager runs, frames as Qt reports them).
namespace Toolkit {

// True when a window manager says it runs (the EWMH check window on X11).
bool windowManagerRuns();

// The frame the window manager will put around a top-level window that is
// not yet shown: the frame of the windows of its kind that were shown or asked
// about before; for the first of a kind, asked of the window manager (when it
// answers such requests) and waited for. Empty when no window manager runs.
QMargins frameBeforeShowing(QWidget *window);

// Asks the window manager, without waiting, for the frame of a window that
// will be shown soon, so that the answer is there when it is; false when it
// will not be asked (its kind is known, or the window manager does not answer).
bool askForFrame(QWidget *window);

// Remembers the frame of a shown window, for later windows of its kind.
void learnFrame(QWidget *window);

// Where the frame's top left goes to centre an outer size in area; where the
// size does not fit the work area, its top left stays on the work area.
QPoint centredFramePosition(const QSize &outer, const QRect &area, const QRect &workArea);

// Centres a top-level window that is about to be shown, frame included, in
// area (device-independent pixels) and keeps its top left on the work area of
// the screen the area lies on.
void placeCentred(QWidget *window, const QRect &area);

// An icon that shows nothing, for windows whose title bar shows no icon: a
// window manager would draw the owner's icon, or one of its own, in its place.
QIcon blankIcon();

// Takes the window-menu button off the title bar of a created window that is
// not yet shown, where the window manager draws the icon on it; the window's
// menu stays on the window manager's keys and on the title bar itself. (Qt
// asks for the button with every close button.)
void withoutWindowMenuButton(QWidget *window);

// A top-level window whose X window another program destroys is closed as
// if by its title bar, and gets a new X window when it is shown again.
void watchForDestroyedWindows();

// True when another program destroyed the window's X window: the window must
// let go of it before it is shown again.
bool nativeWindowLost(const QWidget *window);

} // namespace Toolkit
