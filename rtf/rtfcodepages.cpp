// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/rtfcodepages.h"

#include <QByteArrayList>
#include <QStringDecoder>

namespace rtf::detail {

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
    default: return QChar(byte);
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
        if (QStringDecoder *d = decoder(cp))
            return d->decode(bytes);
    }
    return QString::fromLatin1(bytes);
}

} // namespace rtf::detail
