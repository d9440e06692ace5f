// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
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
    // Each block and run costs Qt a microsecond or two, so a document asking
    // for far more than any lesson has still reads in a few milliseconds:
    // past MaxBlocks the last block takes the remaining paragraphs as lines,
    // and past MaxRuns text keeps the format of the run before it. No text is lost.
    static constexpr int MaxBlocks = 1024;
    static constexpr int MaxRuns = 2048;

    // Whether text and paragraph marks still take their own formats.
    bool takesRunFormats() const { return m_runs < MaxRuns; }
    bool takesBlockFormats() const { return !m_lastBlockDone; }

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
    void append(const QString &text, const QTextCharFormat &format);
    void flush();
    void openBlock();

    QTextCursor m_cursor;
    QString m_pending;
    QTextCharFormat m_pendingFormat;
    bool m_blockEnded = false;
    int m_blocks = 1; // a document starts with one
    int m_runs = 0;
    bool m_lastBlockDone = false; // the last block allowed has its formats
    QTextCharFormat m_endMark;    // of the paragraph that ended last
};

} // namespace rtf::detail
