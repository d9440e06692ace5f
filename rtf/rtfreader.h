#pragma once

#include <QByteArrayView>
#include <QString>
#include <QTextFormat>

#include <memory>

class QTextDocument;

namespace rtf {

// Char-format property holding the run's RTF language id (\langN), for readers
// of the document that care; rendering ignores it.
inline constexpr int LanguageProperty = QTextFormat::UserProperty + 1;

// Char-format property holding the number of the font-table entry the run is
// set in. Qt hashes a format's family list by its type alone, so without it
// runs in many different fonts all collide in the document's format table.
inline constexpr int FontProperty = QTextFormat::UserProperty + 2;

// Reads one RTF document into a new QTextDocument. Returns nullptr, with a
// short reason in *error, only when the bytes are not RTF at all; damaged RTF
// is read as far as it makes sense and never crashes or hangs.
std::unique_ptr<QTextDocument> read(QByteArrayView bytes, QString *error = nullptr);

} // namespace rtf
