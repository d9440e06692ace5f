// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

#include <map>
#include <memory>

class QStringDecoder;

namespace rtf::detail {

// Pseudo code page of fonts with \fcharset2: bytes are Symbol font positions.
inline constexpr int SymbolCodePage = -2;

// The Windows code page that text in a font of the given \fcharset is written
// in; charset -1 (not given) and 1 (default) mean the document's ANSI code page.
int codePageForCharset(int charset, int ansiCodePage);

// The character a Symbol font draws at the byte, for the few positions that
// lessons use; other bytes come out as Latin-1.
QChar symbolChar(unsigned char byte);

// Decodes byte runs with Qt's converters, one cached converter per code page;
// windows-1251, the lessons' own, from a table.
class Decoders
{
public:
    static constexpr std::size_t MaxCodePages = 16;

    Decoders();
    ~Decoders();

    // Falls back to the ANSI code page, then to windows-1252, then to Latin-1
    // when Qt has no converter for the requested one, or when MaxCodePages
    // others are open already.
    QString decode(QByteArrayView bytes, int codePage, int ansiCodePage);

private:
    QStringDecoder *decoder(int codePage);

    std::map<int, std::unique_ptr<QStringDecoder>> m_cache; // null: Qt has none
};

} // namespace rtf::detail
