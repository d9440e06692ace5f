// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

namespace Toolkit {

// Maps the font names that the window definitions and lessons were designed
// with to the metric-compatible Liberation families, so that text keeps its
// designed widths. Fontconfig alone answers an unknown family such as
// "Times New Roman Cyr" with DejaVu Sans, hence Qt-level substitutions.
void installFontSubstitutions();

// Gives fontconfig the system's rules (hinting, antialiasing, the user's own
// settings) but only the folder of the design families as its fonts, before
// Qt first asks for a font. Returns false, and leaves fontconfig as it is,
// when the user points fontconfig elsewhere or the folder lacks a family.
bool useDesignFontFolder();

// The family that a design face name is drawn in: its Liberation family, or
// the name itself when it is not one of the design names.
QString designFamily(const QString &face);

// A font of the given face and height in pixels (the definitions' negative
// font heights, or RTF point sizes at 96 DPI), independent of the screen DPI.
QFont designFont(const QString &face, int pixelHeight);

} // namespace Toolkit
