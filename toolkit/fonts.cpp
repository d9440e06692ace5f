// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/fonts.h"

#include <QByteArray>
#include <QStringList>

namespace Toolkit {

namespace {

const struct {
    const char *face;
    const char *family;
} designFaces[] = {
    {"MS Sans Serif", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"System", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times New Roman Cyr", "Liberation Serif"},
    // Only the bullet is drawn from Symbol, and it is decoded to U+2022.
    {"Symbol", "Liberation Serif"},
};

} // namespace

QStringList designFamilies()
{
    QStringList families;
    for (const auto &m : designFaces) {
        if (!families.contains(QLatin1String(m.family)))
            families << QString::fromLatin1(m.family);
    }
    return families;
}

void installFontSubstitutions()
{
    for (const auto &m : designFaces)
        QFont::insertSubstitution(QString::fromLatin1(m.face), QString::fromLatin1(m.family));
}

QString designFamily(const QString &face)
{
    for (const auto &m : designFaces) {
        if (face.compare(QLatin1String(m.face), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(m.family);
    }
    return face;
}

// The window fonts name the family they are drawn in: a substituted name
// would make Qt ask fontconfig for that name's fallbacks, which costs more
// than the whole font.
QFont designFont(const QString &face, int pixelHeight)
{
    QFont font(designFamily(face));
    font.setPixelSize(pixelHeight);
    return font;
}

} // namespace Toolkit
