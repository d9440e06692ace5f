// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace Toolkit {

// Maps the font names that the window definitions and lessons were designed
// with to the metric-compatible Liberation families, so that text keeps its
// designed widths. Fontconfig alone answers an unknown family such as
// "Times New Roman Cyr" with DejaVu Sans, hence Qt-level substitutions.
// Where a Liberation family is not installed, its metric-compatible
// alternative (Arimo, Tinos) is used if it is. Returns the design families
// that have neither.
QStringList installFontSubstitutions();

// The Liberation families that the design faces map to.
QStringList designFamilies();

// The family that a design face name is drawn in: its Liberation family (or
// that family's alternative), or the name itself when it is not one of the
// design names.
QString designFamily(const QString &face);

// A font of the given face and height in pixels (the definitions' negative
// font heights, or RTF point sizes at 96 DPI), independent of the screen DPI.
QFont designFont(const QString &face, int pixelHeight);

} // namespace Toolkit
