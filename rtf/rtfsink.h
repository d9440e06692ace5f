#pragma once

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

class QTextDocument;

namespace rtf::detail {

// Writes paragraphs and runs into a QTextDocument. A block is opened only when
// something goes into it, so the last paragraph mark ends the document instead
// of leaving an empty block behind.
class Sink
{
public:
    explicit Sink(QTextDocument *document);
    ~Sink();
    Sink(const Sink &) = delete;
    Sink &operator=(const Sink &) = delete;

    void text(const QString &text, const QTextCharFormat &format);
    // Ends the current paragraph with the formats in effect at its mark.
    void paragraph(const QTextBlockFormat &block, const QTextCharFormat &mark);
    // Gives text after the last paragraph mark a paragraph of its own.
    void finish(const QTextBlockFormat &block, const QTextCharFormat &mark);

private:
    void flush();
    void openBlock();

    QTextCursor m_cursor;
    QString m_pending;
    QTextCharFormat m_pendingFormat;
    bool m_blockEnded = false;
};

} // namespace rtf::detail
