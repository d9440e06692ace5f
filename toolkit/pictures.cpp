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
    const QByteArray data = file.readAll();
    if (data.size() < 8)
        return {};
    const quint32 width = qFromLittleEndian<quint32>(data.constData());
    const quint32 height = qFromLittleEndian<quint32>(data.constData() + 4);
    // Bounded, so that the size of the pixels cannot overflow.
    constexpr quint32 MaxSide = 1 << 14;
    if (width == 0 || height == 0 || width > MaxSide || height > MaxSide
        || data.size() != 8 + qsizetype(width) * height * 4)
        return {};
    // A copy, as data goes.
    return QImage(reinterpret_cast<const uchar *>(data.constData()) + 8, int(width), int(height),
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

} // namespace Toolkit
