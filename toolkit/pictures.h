// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

namespace Toolkit {

// Pictures stored as raw pixels: width and height (32 bits each,
// little-endian), then each row from the top, four bytes a pixel: red,
// green, blue, alpha. Read without any decoder, so without Qt's image
// plugins, whose loading was most of the icon's cost at start-up.

// The picture of a file; null if the file is not such a picture.
QImage readPicture(const QString &path);

// An icon of the pictures of the files.
QIcon readIcon(const QStringList &files);

// An icon that shows nothing, for windows whose title bar shows no icon: a
// window manager would draw the owner's icon, or one of its own, in its place.
QIcon blankIcon();

} // namespace Toolkit
