// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QWidget;

namespace Toolkit {

// Draws the hidden windows, in their order, once each, into an image nobody
// sees: their lessons are then read, laid out and shaped, and their glyphs
// and the style's pictures are in Qt's caches before the pupil's click shows
// them. It begins after shown's first frame, so that frame waits for
// nothing, and draws one window per turn of the event loop, so input and
// frames wait at most for one; it stops when all are drawn, leaving no timer.
void prepareWhenIdle(QWidget *shown, const QList<QWidget *> &hidden);

// One window's drawing, as above, at the scale of the screen it will be shown on.
void prepare(QWidget *window);

} // namespace Toolkit
