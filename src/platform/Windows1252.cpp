/*
 * Converts between UTF-16 text and Windows-1252 bytes through one table: decoding indexes it with
 * the byte less 0x80, encoding searches it for the code point, so both directions share the same
 * pairs.
 */
#include "Windows1252.h"

#include <QList>

#include <QStringView>

#include <array>

namespace tallyboard {

namespace {

// 0x80-0x9F.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char byteOf(uint code)
{
    // Here byte and code point are equal: 0xE9 stays 0xE9.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    // U+20AC is found at index 0 and gives 0x80; U+2122 at index 25 gives 0x99.
    for (std::size_t i = 0; i < High.size(); ++i) {
        if (High[i] == code)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        // Where char is signed, 0x80 would be negative without this cast and miss the table's
        // range.
        const auto code = static_cast<unsigned char>(byte);
        *out++ = (code >= 0x80 && code <= 0x9F) ? QChar(High[code - 0x80]) : QChar(code);
    }
    return text;
}

QByteArray toWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // Code points, so a character beyond the BMP gives one '?', not two; a lone surrogate is U+FFFD.
    for (const uint code : QStringView(text).toUcs4())
        bytes.append(byteOf(code));
    return bytes;
}

} // namespace tallyboard
