// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/rtftokenizer.h"

#include <climits>

namespace rtf::detail {

namespace {

bool isLetter(char c)
{
    // Word 97-2000 wrote a few mixed-case words (\clFitText), so accept both cases.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

Token Tokenizer::next()
{
    while (m_pos < m_in.size()) {
        const char c = m_in[m_pos];
        switch (c) {
        case '{':
            ++m_pos;
            return {Token::GroupOpen};
        case '}':
            ++m_pos;
            return {Token::GroupClose};
        case '\\': {
            Token tok = readControl();
            if (tok.kind != Token::End)
                return tok;
            continue; // a dropped escape; End itself is returned below
        }
        case '\r':
        case '\n':
            // Line breaks in RTF source are formatting of the file, not text.
            ++m_pos;
            continue;
        default: {
            const qsizetype start = m_pos;
            while (m_pos < m_in.size()) {
                const char t = m_in[m_pos];
                if (t == '{' || t == '}' || t == '\\' || t == '\r' || t == '\n')
                    break;
                ++m_pos;
            }
            Token tok{Token::Text};
            tok.bytes = m_in.sliced(start, m_pos - start);
            return tok;
        }
        }
    }
    return {Token::End};
}

Token Tokenizer::readControl()
{
    // Returns End for an escape that yields nothing; next() carries on after it.
    ++m_pos; // the backslash
    if (m_pos >= m_in.size())
        return {Token::End};

    const char c = m_in[m_pos];
    if (isLetter(c))
        return readWord();

    ++m_pos;
    if (c == '\'') {
        // Take up to two hex digits; with none, the escape is dropped and
        // whatever follows is read as ordinary input.
        int value = 0;
        int digits = 0;
        while (digits < 2 && m_pos < m_in.size()) {
            const int h = hexValue(m_in[m_pos]);
            if (h < 0)
                break;
            value = value * 16 + h;
            ++digits;
            ++m_pos;
        }
        if (digits == 0)
            return {Token::End};
        Token tok{Token::Hex};
        tok.byte = static_cast<unsigned char>(value);
        return tok;
    }

    Token tok{Token::Symbol};
    tok.symbol = (c == '\r') ? '\n' : c;
    return tok;
}

Token Tokenizer::readWord()
{
    const qsizetype start = m_pos;
    while (m_pos < m_in.size() && isLetter(m_in[m_pos]))
        ++m_pos;
    const qsizetype length = m_pos - start;

    Token tok{Token::Word};
    if (length <= MaxWordLength)
        tok.bytes = m_in.sliced(start, length);

    const bool negative = m_pos + 1 < m_in.size() && m_in[m_pos] == '-' && isDigit(m_in[m_pos + 1]);
    if (negative)
        ++m_pos;
    if (m_pos < m_in.size() && isDigit(m_in[m_pos])) {
        // Saturate instead of overflowing; the extra digits are still consumed
        // so that they do not turn up as text.
        qint64 magnitude = 0;
        while (m_pos < m_in.size() && isDigit(m_in[m_pos])) {
            if (magnitude <= qint64(INT_MAX) + 1)
                magnitude = magnitude * 10 + (m_in[m_pos] - '0');
            ++m_pos;
        }
        tok.hasParam = true;
        tok.param = clampedParam(magnitude, negative);
    }
    if (m_pos < m_in.size() && m_in[m_pos] == ' ')
        ++m_pos;

    if (tok.bytes == QByteArrayView("bin")) {
        // Binary data is not tokenized: it may contain braces and backslashes.
        const qsizetype remaining = m_in.size() - m_pos;
        const qsizetype count = tok.hasParam && tok.param > 0 ? qMin<qsizetype>(tok.param, remaining) : 0;
        Token bin{Token::Binary};
        bin.bytes = m_in.sliced(m_pos, count);
        m_pos += count;
        return bin;
    }
    return tok;
}

int Tokenizer::clampedParam(qint64 magnitude, bool negative)
{
    if (negative)
        return magnitude > qint64(INT_MAX) + 1 ? INT_MIN : int(-magnitude);
    return magnitude > INT_MAX ? INT_MAX : int(magnitude);
}

} // namespace rtf::detail
