// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/pictures.h"

#include <QFile>
#include <QPixmap>
#include <QtEndian>

namespace Toolkit {

QImage readPicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The header read apart: GCC 12 under the sanitizers takes the bytes read
    // for a QByteArray's one-byte empty buffer, and warns (-Warray-bounds).
    uchar header[8];
    if (file.read(reinterpret_cast<char *>(header), sizeof header) != sizeof header)
        return {};
    const quint32 width = qFromLittleEndian<quint32>(header);
    const quint32 height = qFromLittleEndian<quint32>(header + 4);
    // Bounded, so that the size of the pixels cannot overflow.
    constexpr quint32 MaxSide = 1 << 14;
    if (width == 0 || height == 0 || width > MaxSide || height > MaxSide)
        return {};
    const QByteArray pixels = file.readAll();
    if (pixels.size() != qsizetype(width) * height * 4)
        return {};
    // A copy, as the bytes go.
    return QImage(reinterpret_cast<const uchar *>(pixels.constData()), int(width), int(height),
                  QImage::Format_RGBA8888)
        .copy();
}

QIcon readIcon(const QStringList &files)
{
    QIcon icon;
    for (const QString &file : files) {
        if (const QImage picture = readPicture(file); !picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

QIcon blankIcon()
{
    static const QIcon icon = [] {
        QIcon blank;
        for (int side : {16, 32}) {
            QPixmap pixmap(side, side);
            pixmap.fill(Qt::transparent);
            blank.addPixmap(pixmap);
        }
        return blank;
    }();
    return icon;
}

} // namespace Toolkit
