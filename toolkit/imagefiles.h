// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace Toolkit {

// Image files read without Qt's image-format plugins. Asked for a file by
// its content, Qt's reader loads and asks every plugin (GIF, ICO, JPEG with
// libjpeg) before its own readers; even by its name, it first reads every
// plugin's description. At start-up that is most of the cost of the window
// icon and the About box's picture. These readers know what such files
// hold: a Windows icon's or bitmap's uncompressed pixels (with the icon's
// mask), and an 8-bit RGB or RGBA PNG. Any other file goes to Qt's reader.

// The images of a file's content, by the readers above; none if they cannot read it.
QList<QImage> readImages(const QByteArray &data);

// The first image of a file; null if neither these readers nor Qt's can read it.
QImage readImage(const QString &path);

// An icon of every image of the files.
QIcon readIcon(const QStringList &files);

} // namespace Toolkit
