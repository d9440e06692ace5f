// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/fonts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QHash>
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

// Families of the same metrics, for a system without Liberation (Debian's
// fonts-croscore): with any other family the lessons no longer fit.
const struct {
    const char *family;
    const char *alternative;
} alternatives[] = {
    {"Liberation Sans", "Arimo"},
    {"Liberation Serif", "Tinos"},
};

// The design families drawn in their alternative on this system.
QHash<QString, QString> &replaced()
{
    static QHash<QString, QString> families;
    return families;
}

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

QStringList installFontSubstitutions()
{
    const QStringList installed = QFontDatabase::families();
    QStringList missing;
    replaced().clear();
    for (const auto &a : alternatives) {
        const QString family = QString::fromLatin1(a.family);
        if (installed.contains(family))
            continue;
        if (installed.contains(QLatin1String(a.alternative)))
            replaced().insert(family, QString::fromLatin1(a.alternative));
        else
            missing << family;
    }
    for (const auto &m : designFaces)
        QFont::insertSubstitution(QString::fromLatin1(m.face), designFamily(QString::fromLatin1(m.face)));
    return missing;
}

QString designFamily(const QString &face)
{
    for (const auto &m : designFaces) {
        if (face.compare(QLatin1String(m.face), Qt::CaseInsensitive) == 0)
            return replaced().value(QLatin1String(m.family), QString::fromLatin1(m.family));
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
