#pragma once

#include <QFont>
#include <QString>

namespace Toolkit {

// Maps the font names that the window definitions and lessons were designed
// with to the metric-compatible Liberation families, so that text keeps its
// designed widths. Fontconfig alone answers an unknown family such as
// "Times New Roman Cyr" with DejaVu Sans, hence Qt-level substitutions.
void installFontSubstitutions();

// A font of the given face and height in pixels (the definitions' negative
// font heights, or RTF point sizes at 96 DPI), independent of the screen DPI.
QFont designFont(const QString &face, int pixelHeight);

} // namespace Toolkit
