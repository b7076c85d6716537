#include "PlainBitmap.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace tallyboard {

namespace {

constexpr qint64 FileHeaderSize = 14;
constexpr qint64 InfoHeaderSize = 40;
constexpr quint16 PlainBits = 24;
constexpr quint32 Uncompressed = 0;

template <typename T> T field(const uchar* header, qint64 offset)
{
    return qFromLittleEndian<T>(header + offset);
}

} // namespace

std::optional<QImage> readPlainBitmap(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < FileHeaderSize + InfoHeaderSize)
        return std::nullopt;
    const uchar* bytes = file.map(0, file.size());
    if (!bytes || std::memcmp(bytes, "BM", 2) != 0)
        return std::nullopt;
    const uchar* info = bytes + FileHeaderSize;
    const auto dataOffset = field<quint32>(bytes, 10);
    const auto width = field<qint32>(info, 4);
    const auto height = field<qint32>(info, 8);
    if (field<quint32>(info, 0) != InfoHeaderSize || field<quint16>(info, 12) != 1 ||
        field<quint16>(info, 14) != PlainBits || field<quint32>(info, 16) != Uncompressed)
        return std::nullopt;
    // INT32_MIN has no positive height; Qt's reader has its own word on it.
    if (width <= 0 || height == 0 || height == std::numeric_limits<qint32>::min())
        return std::nullopt;
    const qint64 rows = height < 0 ? -qint64(height) : height;
    const qint64 stride = (qint64(width) * 3 + 3) & ~qint64(3);
    // Divided, not multiplied: a header's width and height can make any product overflow.
    if (dataOffset < FileHeaderSize + InfoHeaderSize || dataOffset > file.size() ||
        rows > (file.size() - dataOffset) / stride)
        return std::nullopt;
    // Qt's reader refuses what is over its allocation limit; so does it here.
    if (qint64(width) * rows * 4 > qint64(QImageReader::allocationLimit()) * 1024 * 1024)
        return std::nullopt;

    QImage image(width, int(rows), QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    const bool bottomUp = height > 0;
    for (qint64 y = 0; y < rows; ++y) {
        const uchar* source = bytes + dataOffset + stride * (bottomUp ? rows - 1 - y : y);
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        // Blue, green, red and the next pixel's blue, read as one little-endian word, are the
        // pixel with that blue where the alpha goes; the last one of a row may end the file.
        const qint32 last = width - 1;
        for (qint32 x = 0; x < last; ++x, source += 3)
            target[x] = 0xff000000u | qFromLittleEndian<quint32>(source);
        target[last] = qRgb(source[2], source[1], source[0]);
    }
    // As Qt's reader: the header's resolution as it stands (QImage ignores a zero).
    image.setDotsPerMeterX(field<qint32>(info, 24));
    image.setDotsPerMeterY(field<qint32>(info, 28));
    return image;
}

} // namespace tallyboard
