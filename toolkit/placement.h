// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QRect>
#include <QSizeF>

class QWidget;

namespace Toolkit {

// Where the frame's top left goes to centre an outer size in area; where the
// size does not fit the work area, its top left stays on the work area.
QPointF centredFramePosition(const QSizeF &outer, const QRect &area, const QRect &workArea);

// Centres a top-level window that is about to be shown, frame included, in
// area (device-independent pixels) and keeps its top left on the work area of
// the screen the area lies on.
void placeCentred(QWidget *window, const QRect &area);

} // namespace Toolkit
