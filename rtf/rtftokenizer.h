// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>

namespace rtf::detail {

struct Token
{
    enum Kind {
        End,
        GroupOpen,
        GroupClose,
        Word,    // control word: name, hasParam, param
        Symbol,  // control symbol: symbol ('\n' stands for backslash + CR/LF)
        Hex,     // \'hh: byte
        Text,    // run of plain bytes without CR/LF: bytes
        Binary,  // data of \binN: bytes
    };

    Kind kind = End;
    QByteArrayView bytes = {};  // Word name, Text run or Binary data
    int param = 0;
    bool hasParam = false;
    char symbol = 0;
    unsigned char byte = 0;
};

// Splits RTF bytes into tokens. Works on a view of the caller's bytes, never
// allocates, and consumes every input byte at most a constant number of times.
class Tokenizer
{
public:
    // Control words longer than this are malformed; they are consumed whole
    // but come out with an empty name, so that nothing recognises them.
    static constexpr qsizetype MaxWordLength = 32;

    explicit Tokenizer(QByteArrayView input) : m_in(input) {}

    Token next();

private:
    Token readControl();
    Token readWord();
    static int clampedParam(qint64 magnitude, bool negative);

    QByteArrayView m_in;
    qsizetype m_pos = 0;
};

} // namespace rtf::detail
