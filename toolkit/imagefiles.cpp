// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/imagefiles.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

#include <cstdlib>

namespace {

// An icon is small; anything larger is left to Qt's reader.
constexpr int MaxSide = 1024;

// Works at any address, aligned or not, which the bitmap and icon readers rely on when they pick
// fields out of the middle of a buffer. Callers check beforehand that four bytes are there.
quint32 le32(const uchar *p)
{
    return qFromLittleEndian<quint32>(p);
}

quint16 le16(const uchar *p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 be32(const uchar *p)
{
    return qFromBigEndian<quint32>(p);
}

int paeth(int a, int b, int c)
{
    // The neighbour closest to a + b - c wins, and a tie goes to a, then b, then c; PNG fixes that
    // order, so another one would corrupt rows. With a = 10, b = 20, c = 10, p is 20, the
    // distances are 10, 0 and 10, and b is chosen.
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

const char PngSignature[] = "\x89PNG\r\n\x1a\n";

// An 8-bit RGB or RGBA PNG, not interlaced, with no colour information that
// Qt's reader would apply.
QImage readPng(QByteArrayView png)
{
    if (png.size() < 8 || png.first(8) != QByteArrayView(PngSignature, 8))
        return {};
    int width = 0, height = 0, channels = 0;
    QByteArray compressed;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so 12 bytes must
    // remain before the length and type can be read.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto *p = reinterpret_cast<const uchar *>(png.data()) + at;
        const quint32 length = be32(p);
        const QByteArrayView type = png.sliced(at + 4, 4);
        // Compared with what is left rather than added to the position, so a huge length cannot
        // overflow; the loop condition keeps the difference from being negative.
        if (length > quint32(png.size() - at - 12))
            return {};
        const auto *data = p + 8;
        at += 12 + length;
        if (type == "IHDR") {
            if (length != 13 || data[8] != 8 || data[10] != 0 || data[11] != 0 || data[12] != 0)
                return {};
            width = int(be32(data));
            height = int(be32(data + 4));
            // Colour type 6 is RGBA and 2 is RGB; any other leaves 0 channels and is refused just
            // below.
            channels = data[9] == 6 ? 4 : data[9] == 2 ? 3 : 0;
            if (!channels || width <= 0 || height <= 0 || width > MaxSide || height > MaxSide)
                return {};
        } else if (type == "IDAT") {
            // The stream may be split over several IDAT chunks at arbitrary points, so the pieces
            // are joined before they are uncompressed.
            compressed.append(reinterpret_cast<const char *>(data), length);
        } else if (type == "IEND") {
            break;
        } else if (type != "tEXt" && type != "zTXt" && type != "iTXt" && type != "pHYs" && type != "tIME") {
            return {}; // a palette, gamma, colour profile, ...
        }
    }
    if (!channels || compressed.isEmpty())
        return {};
    const qsizetype stride = qsizetype(width) * channels;
    // Each row is preceded by one filter byte: a 2 by 2 RGBA image has a stride of 8 and expects
    // (8 + 1) * 2 = 18 bytes.
    const qsizetype expected = (stride + 1) * height;
    // qUncompress reads zlib's stream after the size it is told to expect.
    QByteArray framed(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(expected), framed.data());
    const QByteArray raw = qUncompress(framed + compressed);
    // A failed uncompress gives an empty array, so this one test catches both damaged data and a
    // wrong amount of it. The row loop below depends on the exact size.
    if (raw.size() != expected)
        return {};

    QImage image(width, height, QImage::Format_ARGB32);
    // PNG treats the row above the first one as zeros, which is how previous starts.
    QByteArray previous(stride, '\0'), row(stride, '\0');
    const auto *in = reinterpret_cast<const uchar *>(raw.constData());
    for (int y = 0; y < height; ++y, in += stride + 1) {
        const int filter = in[0];
        auto *cur = reinterpret_cast<uchar *>(row.data());
        const auto *up = reinterpret_cast<const uchar *>(previous.constData());
        for (qsizetype x = 0; x < stride; ++x) {
            // The same channel's byte to the left, above, and above to the left; pixels outside
            // the image count as 0. The left value comes from cur, already restored, so the bytes
            // must be handled from left to right.
            const int a = x >= channels ? cur[x - channels] : 0, b = up[x], c = x >= channels ? up[x - channels] : 0;
            int predictor = 0;
            switch (filter) {
            case 0: predictor = 0; break;
            case 1: predictor = a; break;
            case 2: predictor = b; break;
            case 3: predictor = (a + b) / 2; break;
            case 4: predictor = paeth(a, b, c); break;
            default: return {};
            }
            // The sum wraps modulo 256, as PNG's filters require: 250 + 10 is stored as 4.
            cur[x] = uchar(in[1 + x] + predictor);
        }
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uchar *px = cur + x * channels;
            out[x] = qRgba(px[0], px[1], px[2], channels == 4 ? px[3] : 255);
        }
        // The restored row becomes the one above for the next pass. The buffers change places, so
        // cur and up are fetched anew for each row.
        std::swap(previous, row);
    }
    return image;
}

// A device-independent bitmap, uncompressed, bottom-up: of 1, 4, 8, 24 or
// (in an icon) 32 bits per pixel. In an icon it is twice its height, and its
// 1-bit mask follows, where a set bit is transparent.
enum class Dib { Icon, File };

// An icon passes the size from its directory, because the height in its bitmap header also counts
// the mask; for a file the size arguments are replaced from the header. pixelsAt counts from the
// start of dib, and a negative value means that the pixels follow the palette.
QImage readBitmap(QByteArrayView dib, Dib kind, int width, int height, qsizetype pixelsAt = -1)
{
    if (dib.size() < 40)
        return {};
    const auto *p = reinterpret_cast<const uchar *>(dib.data());
    const quint32 headerSize = le32(p);
    const int bits = le16(p + 14);
    const quint32 compression = le32(p + 16);
    quint32 colours = le32(p + 32);
    if (kind == Dib::File) {
        width = int(le32(p + 4));
        height = int(le32(p + 8)); // negative: top-down, left to Qt
    }
    // In a file, Qt's reader takes a 32-bit bitmap's fourth byte as padding.
    const bool bitsKnown = bits == 1 || bits == 4 || bits == 8 || bits == 24 || (bits == 32 && kind == Dib::Icon);
    if (headerSize < 40 || headerSize > quint32(dib.size()) || compression != 0 || !bitsKnown || width <= 0
        || height <= 0 || width > MaxSide || height > MaxSide)
        return {};
    // A count of 0 stands for a full palette, 16 colours at 4 bits; a count too large for the
    // depth is cut to the same number.
    if (bits <= 8 && (colours == 0 || colours > (1u << bits)))
        colours = 1u << bits;
    if (bits > 8)
        colours = 0;
    // A file says where its pixels are; in an icon they follow the palette.
    const qsizetype paletteAt = headerSize;
    if (pixelsAt < 0)
        pixelsAt = paletteAt + qsizetype(colours) * 4;
    else if (pixelsAt < paletteAt + qsizetype(colours) * 4)
        return {};
    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which take 16
    // bytes.
    const qsizetype stride = ((qsizetype(width) * bits + 31) / 32) * 4;
    const qsizetype maskStride = ((qsizetype(width) + 31) / 32) * 4;
    const qsizetype maskAt = pixelsAt + stride * height;
    const bool hasMask = kind == Dib::Icon && maskAt + maskStride * height <= dib.size();
    // The palette ends at or before pixelsAt, and the pixels end at maskAt, so this bound covers
    // both. Only a 32-bit icon may come without a mask.
    if (maskAt > dib.size() || (kind == Dib::Icon && bits != 32 && !hasMask))
        return {};

    QImage image(width, height, QImage::Format_ARGB32);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        const uchar *row = p + pixelsAt + stride * (height - 1 - y);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (bits == 32) {
                const uchar *px = row + x * 4;
                out[x] = qRgba(px[2], px[1], px[0], px[3]);
                anyAlpha |= px[3] != 0;
                continue;
            }
            if (bits == 24) {
                const uchar *px = row + x * 3;
                out[x] = qRgb(px[2], px[1], px[0]);
                continue;
            }
            const int perByte = 8 / bits;
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 is in byte 1 with a
            // shift of 8 - 4 * 2 = 0, the low half.
            const int shift = 8 - bits * (x % perByte + 1);
            const int index = (row[x / perByte] >> shift) & ((1 << bits) - 1);
            // A palette may be shorter than the depth allows; an index beyond it would take pixel
            // data for a colour.
            if (quint32(index) >= colours)
                return {};
            const uchar *c = p + paletteAt + index * 4;
            out[x] = qRgb(c[2], c[1], c[0]);
        }
    }
    // A 32-bit image carries its own alpha; the mask is for older readers.
    if (hasMask && (bits != 32 || !anyAlpha)) {
        // A 32-bit image gets here only if its alpha bytes are all zero; the mask then decides,
        // and pixels it leaves clear are made opaque.
        for (int y = 0; y < height; ++y) {
            const uchar *mask = p + maskAt + maskStride * (height - 1 - y);
            auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                if (mask[x / 8] & (0x80 >> (x % 8)))
                    out[x] = qRgba(0, 0, 0, 0);
                else if (bits == 32)
                    out[x] |= 0xff000000u;
            }
        }
    }
    return image;
}

QList<QImage> readIco(QByteArrayView ico)
{
    const auto *p = reinterpret_cast<const uchar *>(ico.data());
    if (ico.size() < 6 || le16(p) != 0 || le16(p + 2) != 1)
        return {};
    const int count = le16(p + 4);
    if (count == 0 || 6 + 16 * qsizetype(count) > ico.size())
        return {};
    QList<QImage> images;
    for (int i = 0; i < count; ++i) {
        const uchar *entry = p + 6 + 16 * i;
        const int width = entry[0] ? entry[0] : 256, height = entry[1] ? entry[1] : 256;
        const quint32 size = le32(entry + 8), offset = le32(entry + 12);
        // The offset is checked first, so the subtraction cannot wrap, and offset and size are
        // never added in 32 bits.
        if (offset > quint32(ico.size()) || size > quint32(ico.size()) - offset)
            return {};
        const QByteArrayView image = ico.sliced(offset, size);
        QImage read = readPng(image);
        if (read.isNull())
            read = readBitmap(image, Dib::Icon, width, height);
        // One unreadable entry gives up the whole icon, so callers fall back to Qt for the file
        // instead of using part of its images.
        if (read.isNull())
            return {};
        images.append(read);
    }
    return images;
}

// A bitmap file: its 14-byte header, then the bitmap.
QImage readBmp(QByteArrayView bmp)
{
    if (bmp.size() < 14 || bmp.first(2) != "BM")
        return {};
    // The file counts the offset from its own start, readBitmap from after the 14-byte header: 54
    // becomes 40. A negative result must stop here, as readBitmap would take it for no offset
    // given.
    const qsizetype pixelsAt = qsizetype(le32(reinterpret_cast<const uchar *>(bmp.data()) + 10)) - 14;
    if (pixelsAt <= 0)
        return {};
    return readBitmap(bmp.sliced(14), Dib::File, 0, 0, pixelsAt);
}

} // namespace

namespace Toolkit {

QList<QImage> readImages(const QByteArray &data)
{
    if (QImage png = readPng(data); !png.isNull())
        return {png};
    if (QImage bmp = readBmp(data); !bmp.isNull())
        return {bmp};
    return readIco(data);
}

QImage readImage(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QList<QImage> images = readImages(file.readAll());
        if (!images.isEmpty())
            return images.first();
    }
    // By the format its name says: probing the contents would load every plugin.
    QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
    // With detection left on, the reader could still go on to probe the contents despite the
    // format given.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QIcon readIcon(const QStringList &files)
{
    QIcon icon;
    for (const QString &name : files) {
        QFile file(name);
        // A file that cannot be opened counts as one without images, so its name is handed to
        // QIcon as well.
        const QList<QImage> images = file.open(QIODevice::ReadOnly) ? readImages(file.readAll()) : QList<QImage>{};
        if (images.isEmpty())
            icon.addFile(name);
        for (const QImage &image : images)
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace Toolkit
