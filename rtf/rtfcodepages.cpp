// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/rtfcodepages.h"

#include <QByteArrayList>
#include <QStringDecoder>

namespace rtf::detail {

namespace {

// Windows-1251 from 0x80 up, as Qt's converter decodes it (0x98, which has no
// character, as the control U+0098). The lessons are written in it: decoded
// here, they leave the converter unopened, and with it a megabyte of ICU's
// code and tables out of the process's memory.
constexpr char16_t Cyrillic1251[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

QString fromCyrillic1251(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        out[i] = QChar(byte < 0x80 ? char16_t(byte) : Cyrillic1251[byte - 0x80]);
    }
    return out;
}

} // namespace

int codePageForCharset(int charset, int ansiCodePage)
{
    switch (charset) {
    case 0: return 1252;
    case 2: return SymbolCodePage;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return ansiCodePage;
    }
}

QChar symbolChar(unsigned char byte)
{
    switch (byte) {
    case 0xA3: return QChar(0x2264); // less-than or equal
    case 0xAC: return QChar(0x2190); // arrows
    case 0xAD: return QChar(0x2191);
    case 0xAE: return QChar(0x2192);
    case 0xAF: return QChar(0x2193);
    case 0xB0: return QChar(0x00B0); // degree
    case 0xB1: return QChar(0x00B1); // plus-minus
    case 0xB3: return QChar(0x2265); // greater-than or equal
    case 0xB4: return QChar(0x00D7); // multiplication
    case 0xB7: return QChar(0x2022); // bullet
    case 0xB8: return QChar(0x00F7); // division
    case 0xB9: return QChar(0x2260); // not equal
    case 0xBB: return QChar(0x2248); // almost equal
    case 0xBC: return QChar(0x2026); // ellipsis
    default: return QChar(char16_t(byte));
    }
}

Decoders::Decoders() = default;
Decoders::~Decoders() = default;

QStringDecoder *Decoders::decoder(int codePage)
{
    auto it = m_cache.find(codePage);
    if (it != m_cache.end())
        return it->second.get();
    // Opening a converter costs more than reading a long run, so a document
    // naming ever more code pages gets the fallbacks for the rest.
    if (m_cache.size() >= MaxCodePages)
        return nullptr;

    // Qt (with ICU) knows most Windows code pages under one of these names.
    QList<QByteArray> names;
    switch (codePage) {
    case 932: names << "Shift_JIS"; break;
    case 936: names << "GBK"; break;
    case 949: names << "windows-949" << "EUC-KR"; break;
    case 950: names << "Big5"; break;
    case 10000: names << "macintosh"; break;
    default: break;
    }
    const QByteArray number = QByteArray::number(codePage);
    names << "windows-" + number << "cp" + number << "IBM" + number;

    std::unique_ptr<QStringDecoder> found;
    if (codePage > 0) {
        for (const QByteArray &name : std::as_const(names)) {
            // Stateless: every run is complete, a cut sequence must not leak into the next.
            auto d = std::make_unique<QStringDecoder>(name.constData(), QStringDecoder::Flag::Stateless);
            if (d->isValid()) {
                found = std::move(d);
                break;
            }
        }
    }
    return m_cache.emplace(codePage, std::move(found)).first->second.get();
}

QString Decoders::decode(QByteArrayView bytes, int codePage, int ansiCodePage)
{
    if (bytes.isEmpty())
        return {};
    if (codePage == SymbolCodePage) {
        QString out(bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            out[i] = symbolChar(static_cast<unsigned char>(bytes[i]));
        return out;
    }
    for (int cp : {codePage, ansiCodePage, 1252}) {
        if (cp == 1251)
            return fromCyrillic1251(bytes);
        if (QStringDecoder *d = decoder(cp))
            return d->decode(bytes);
    }
    return QString::fromLatin1(bytes);
}

} // namespace rtf::detail
