#include "CursorFile.h"

#include <QDataStream>
#include <QIODevice>

namespace tallyboard {

// The directory, its one entry (hot spot in the words where an icon keeps planes and bit count),
// a BITMAPINFOHEADER whose height counts the colour rows and the mask rows, the BGRA rows
// bottom-up, then the AND mask (1 = transparent), each row padded to 32 bits.
QByteArray cursorFileBytes(const QImage& image, QPoint hotSpot)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const quint32 width = quint32(argb.width());
    const quint32 height = quint32(argb.height());
    constexpr quint32 DirectorySize = 6;
    constexpr quint32 EntrySize = 16;
    constexpr quint32 InfoHeaderSize = 40;
    const quint32 colourBytes = width * height * 4;
    const quint32 maskRowBytes = (width + 31) / 32 * 4;
    const quint32 maskBytes = maskRowBytes * height;

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);

    out << quint16(0) << quint16(2) << quint16(1);
    // A size of 256 is written as 0.
    out << quint8(width & 0xFF) << quint8(height & 0xFF) << quint8(0) << quint8(0);
    out << quint16(hotSpot.x()) << quint16(hotSpot.y());
    out << quint32(InfoHeaderSize + colourBytes + maskBytes) << quint32(DirectorySize + EntrySize);

    out << InfoHeaderSize << qint32(width) << qint32(2 * height) << quint16(1) << quint16(32);
    out << quint32(0) << quint32(colourBytes + maskBytes) << qint32(0) << qint32(0) << quint32(0)
        << quint32(0);

    for (int y = int(height) - 1; y >= 0; --y) {
        for (int x = 0; x < int(width); ++x) {
            const QRgb pixel = argb.pixel(x, y);
            out << quint8(qBlue(pixel)) << quint8(qGreen(pixel)) << quint8(qRed(pixel))
                << quint8(qAlpha(pixel));
        }
    }
    for (int y = int(height) - 1; y >= 0; --y) {
        QByteArray row(qsizetype(maskRowBytes), '\0');
        for (int x = 0; x < int(width); ++x) {
            if (qAlpha(argb.pixel(x, y)) == 0)
                row[x / 8] = char(row.at(x / 8) | (0x80 >> (x % 8)));
        }
        out.writeRawData(row.constData(), int(row.size()));
    }
    return bytes;
}

} // namespace tallyboard
