// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/rtfsink.h"

#include <QTextBoundaryFinder>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <atomic>

namespace rtf::detail {

namespace {

// From the ideographs on, every letter and number counts as a place to break.
constexpr char32_t BreaksAskedBelow = 0x2E80;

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

// Where Qt's line breaking may end a line, of the characters this sink writes.
bool isBreak(char16_t u)
{
    return u == u' ' || u == u'\t' || u == QChar::LineSeparator || u == 0x200B || u == 0x2002 || u == 0x2003;
}

// At most the height of one line in the format's font; every run the reader
// writes has a pixel size.
qint64 lineBound(const QTextCharFormat &format)
{
    return 2 * qint64(qMax(1, format.intProperty(QTextFormat::FontPixelSize)));
}

// Letters and marks of the scripts whose words Unicode leaves to a
// dictionary (Thai, Lao, Khmer, Burmese, the Tai scripts): where Qt breaks
// them depends on the words around a letter, not on the letter, so every one
// counts.
bool breaksByWords(char32_t code)
{
    switch (QChar::script(code)) {
    case QChar::Script_Thai:
    case QChar::Script_Lao:
    case QChar::Script_Khmer:
    case QChar::Script_Myanmar:
    case QChar::Script_TaiLe:
    case QChar::Script_NewTaiLue:
    case QChar::Script_TaiTham:
    case QChar::Script_TaiViet:
        return true;
    default:
        return false;
    }
}

bool lineBreaksIn(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    return finder.toNextBoundary() > 0 && finder.position() < text.size();
}

// Whether Qt's line breaking may end a line before or after a letter, number
// or mark below the ideographs, with no space or punctuation beside it:
// asked of Qt itself, once per code point, since each Unicode version moves
// a few (Qt 6.8's Balinese digits, Qt 6.11's Brahmic syllables).
bool qtBreaksAround(char32_t code)
{
    enum : quint8 { Unknown, No, Yes };
    static std::array<std::atomic<quint8>, BreaksAskedBelow> known{};
    std::atomic<quint8> &answer = known[code];
    if (const quint8 a = answer.load(std::memory_order_relaxed); a != Unknown)
        return a == Yes;
    const QString c = QString(QChar(char16_t(code)));
    bool breaks = lineBreaksIn(c + c + c);
    for (const char16_t n : {u'a', u'1', u'\u0430', u'\u05D0', u'\u0915', u'\u0627'})
        breaks = breaks || lineBreaksIn(QChar(n) + c + QChar(n));
    answer.store(breaks ? Yes : No, std::memory_order_relaxed);
    return breaks;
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

bool Sink::spend(qint64 height)
{
    m_height += height;
    m_full = m_height > MaxHeight;
    return !m_full;
}

void Sink::openBlock()
{
    if (!m_blockEnded)
        return;
    m_blockEnded = false;
    if (m_lines < MaxLines) {
        m_cursor.insertBlock();
        ++m_lines;
    } else {
        append(QStringLiteral(" "), m_endMark);
    }
}

void Sink::text(const QString &text, const QTextCharFormat &format)
{
    // Checked here, not at flush, so that a run of dropped control characters
    // cannot open a paragraph.
    if (m_full || !hasVisible(text))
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
    const qint64 line = lineBound(m_pendingFormat);
    for (const QChar c : text) {
        char16_t u = c.unicode();
        if (u < 0x20 && u != u'\t')
            continue; // dropped at flush
        if (!spend(line))
            return;
        if (c.isHighSurrogate()) {
            // Classified with its low surrogate.
            m_high = u;
            m_pending += c;
            ++m_unbroken;
            continue;
        }
        const char32_t code = c.isLowSurrogate() && m_high ? QChar::surrogateToUcs4(m_high, u) : char32_t(u);
        m_high = 0;
        if (!classify(code, u))
            return;
        if (u == 0)
            continue;
        if (isBreak(u)) {
            m_unbroken = 0;
        } else if (++m_unbroken > MaxUnbrokenRun && !c.isLowSurrogate()) {
            m_pending += QChar(0x200B);
            m_unbroken = 1;
        }
        m_pending += QChar(u);
    }
}

bool Sink::item()
{
    if (m_items >= MaxItems)
        return false;
    ++m_items;
    return true;
}

bool Sink::wrap()
{
    if (++m_wraps > MaxWraps) {
        m_full = true;
        return false;
    }
    return true;
}

// Counts what the character costs the layout and applies the bounds: may
// change u, set it to 0 to drop the character, or return false when the
// document is full.
bool Sink::classify(char32_t code, char16_t &u)
{
    if (u == QChar::LineSeparator || u == QChar::ParagraphSeparator) {
        if (m_lines < MaxLines) {
            ++m_lines;
            u = QChar::LineSeparator;
            return true;
        }
        u = u' ';
    }
    if (u == u'\t') {
        if (m_tabs < MaxTabs && item())
            ++m_tabs;
        else
            u = u' ';
    }

    const QChar::Category category = QChar::category(code);
    const bool mark = category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
    const bool number = category >= QChar::Number_DecimalDigit && category <= QChar::Number_Other;
    const bool letter = category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other;
    // A mark stays on its letter's line, but for those of scripts broken within words.
    const bool breaks = code < BreaksAskedBelow ? !(letter || number || mark) || breaksByWords(code) || qtBreaksAround(code)
                                                : !mark;
    if (breaks && !wrap())
        return false;

    if (mark) {
        if (++m_marks > MaxMarks) {
            if (code > 0xFFFF)
                m_pending.chop(1); // its high surrogate
            u = 0;
        }
        return true;
    }
    m_marks = 0;

    bool boundary = false;
    const int script = QChar::script(code);
    if (script > QChar::Script_Common) {
        boundary = m_script != 0 && m_script != script;
        m_script = script;
    }
    switch (QChar::direction(code)) {
    case QChar::DirL:
        boundary |= m_direction == Direction::Right || m_direction == Direction::NumberAfterRight;
        m_direction = Direction::Left;
        break;
    case QChar::DirR:
    case QChar::DirAL:
        boundary |= m_direction == Direction::Left || m_direction == Direction::NumberAfterRight;
        m_direction = Direction::Right;
        break;
    case QChar::DirEN:
    case QChar::DirAN:
        if (m_direction == Direction::Right) {
            boundary = true;
            m_direction = Direction::NumberAfterRight;
        }
        break;
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        boundary = true;
        break;
    default:
        break;
    }
    if (boundary && !item()) {
        m_full = true;
        return false;
    }
    return true;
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
    if (m_full || !spend(lineBound(mark)))
        return;
    openBlock();
    if (!m_lastBlockDone) {
        flush();
        m_cursor.setBlockFormat(block);
        m_cursor.setBlockCharFormat(mark);
        m_lastBlockDone = m_lines >= MaxLines;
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
