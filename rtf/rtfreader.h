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

// Whether the bytes are an RTF document at all: exactly the test that read()
// fails on, without reading the document. Gives the reason in *error.
bool isRtf(QByteArrayView bytes, QString *error = nullptr);

// Reads one RTF document into a new QTextDocument. Returns nullptr, with a
// short reason in *error, only when the bytes are not RTF at all; damaged RTF
// is read as far as it makes sense and never crashes or hangs.
std::unique_ptr<QTextDocument> read(QByteArrayView bytes, QString *error = nullptr);

} // namespace rtf
