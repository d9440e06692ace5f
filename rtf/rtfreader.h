// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QTextFormat>

#include <functional>
#include <memory>

class QTextDocument;

namespace rtf {

// Char-format property holding the run's RTF language id (\langN), for readers
// of the document that care; rendering ignores it.
inline constexpr int LanguageProperty = QTextFormat::UserProperty + 1;

// The largest document read, 1 MiB: some five hundred times the largest
// lesson, and sixteen times what the fuzzer tries. Past it the time to read
// and lay out a document grows with its size however it is bounded, so a
// larger one is refused as too large.
inline constexpr qsizetype MaxDocumentSize = qsizetype(1) << 20;

// The most faces (font, size, weight, slant) a document is drawn in. Each is
// a font engine of Qt's, set up at some cost, and Qt's font cache holds a few
// hundred: a document in thousands of sizes thrashes it at every layout, a
// second or more for 64 KiB. The lessons use fewer than a dozen; past this, text
// keeps the format of the text before it.
inline constexpr qsizetype MaxFaces = 64;

// Whether the bytes are an RTF document at all: exactly the test that read()
// fails on, without reading the document. Gives the reason in *error.
bool isRtf(QByteArrayView bytes, QString *error = nullptr);

// Maps a face name of a document's font table to the family that the
// document should name instead, such as the family it is finally drawn in.
using FamilyResolver = std::function<QString(const QString &face)>;

// Char-format property holding the number of the font-table entry the run is
// set in. Qt hashes a format's family list by its type alone, so without it
// runs in many different fonts all collide in the document's format table.
inline constexpr int FontProperty = QTextFormat::UserProperty + 2;

// Reads one RTF document into a new QTextDocument. Returns nullptr, with a
// short reason in Russian in *error, only when the bytes are not RTF at all or
// are larger than MaxDocumentSize; damaged RTF
// is read as far as it makes sense and never crashes or hangs. With a
// resolver, each font table entry's names are mapped once, as it is read.
std::unique_ptr<QTextDocument> read(QByteArrayView bytes, QString *error = nullptr,
                                    const FamilyResolver &familyOf = {});

} // namespace rtf
