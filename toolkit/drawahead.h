// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QWidget;

namespace Toolkit {

// The windows in the order the pupil goes through them: once one has put
// its first frame on the screen, the next is drawn, once, into an image
// nobody sees, in the event loop's next turn. Its lessons are then read,
// laid out and shaped, and its glyphs and the style's pictures are in Qt's
// caches before the pupil's click shows it. The frame on screen waits for
// nothing, input waits at most for one window's drawing, and no timer is
// left running; only the next window is held ready, so memory grows by one
// window's fonts at a time.
void drawAheadInTurn(const QList<QWidget *> &windows);

} // namespace Toolkit
