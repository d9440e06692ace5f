// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/rtfsink.h"

#include <QTextDocument>

#include <algorithm>

namespace rtf::detail {

namespace {

// QTextDocument gives some code points a structural meaning (block and frame
// separators, object placeholders); text must not be able to forge them.
void appendSanitized(QString &out, const QString &in)
{
    out.reserve(out.size() + in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in[i];
        const char16_t u = c.unicode();
        if (u < 0x20 && u != '\t')
            continue;
        if (c.isHighSurrogate() && i + 1 < in.size() && in[i + 1].isLowSurrogate()) {
            out += c;
            out += in[++i];
        } else if (c.isSurrogate() || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC) {
            out += QChar(QChar::ReplacementCharacter);
        } else if (u == QChar::ParagraphSeparator) {
            out += QChar(QChar::LineSeparator);
        } else {
            out += c;
        }
    }
}

bool hasVisible(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x20 || c == u'\t'; });
}

} // namespace

Sink::Sink(QTextDocument *document)
    : m_cursor(document)
{
    // Outside an edit block every insert makes the cursor lay out its whole
    // block again, which is quadratic in the length of a paragraph.
    m_cursor.beginEditBlock();
}

Sink::~Sink()
{
    m_cursor.endEditBlock();
}

void Sink::openBlock()
{
    if (!m_blockEnded)
        return;
    m_blockEnded = false;
    if (m_blocks < MaxBlocks) {
        m_cursor.insertBlock();
        ++m_blocks;
    } else {
        append(QString(QChar::LineSeparator), m_endMark);
    }
}

void Sink::text(const QString &text, const QTextCharFormat &format)
{
    // Checked here, not at flush, so that a run of dropped control characters
    // cannot open a paragraph.
    if (!hasVisible(text))
        return;
    openBlock();
    append(text, format);
}

void Sink::append(const QString &text, const QTextCharFormat &format)
{
    if (!m_pending.isEmpty() && format != m_pendingFormat && m_runs < MaxRuns)
        flush();
    if (m_pending.isEmpty())
        m_pendingFormat = format;
    m_pending += text;
}

void Sink::flush()
{
    if (m_pending.isEmpty())
        return;
    QString clean;
    appendSanitized(clean, m_pending);
    m_pending.resize(0); // keeps the buffer for the next run
    // Sanitized as a whole so that a surrogate pair written as two \u words stays a pair.
    if (!clean.isEmpty()) {
        m_cursor.insertText(clean, m_pendingFormat);
        ++m_runs;
    }
}

void Sink::paragraph(const QTextBlockFormat &block, const QTextCharFormat &mark)
{
    openBlock();
    if (!m_lastBlockDone) {
        flush();
        m_cursor.setBlockFormat(block);
        m_cursor.setBlockCharFormat(mark);
        m_lastBlockDone = m_blocks >= MaxBlocks;
    }
    m_blockEnded = true;
    m_endMark = mark;
}

void Sink::finish(const QTextBlockFormat &block, const QTextCharFormat &mark)
{
    flush();
    if (!m_blockEnded && !m_lastBlockDone) {
        m_cursor.setBlockFormat(block);
        m_cursor.setBlockCharFormat(mark);
        m_blockEnded = true;
    }
}

} // namespace rtf::detail
