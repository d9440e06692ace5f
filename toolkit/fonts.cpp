#include "toolkit/fonts.h"

#include <QStringList>

namespace Toolkit {

void installFontSubstitutions()
{
    static const struct {
        const char *face;
        const char *family;
    } map[] = {
        {"MS Sans Serif", "Liberation Sans"},
        {"Arial", "Liberation Sans"},
        {"System", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Times New Roman Cyr", "Liberation Serif"},
        // Only the bullet is drawn from Symbol, and it is decoded to U+2022.
        {"Symbol", "Liberation Serif"},
    };
    for (const auto &m : map)
        QFont::insertSubstitution(QString::fromLatin1(m.face), QString::fromLatin1(m.family));
}

QFont designFont(const QString &face, int pixelHeight)
{
    QFont font(face);
    font.setPixelSize(pixelHeight);
    return font;
}

} // namespace Toolkit
