/*
 * Finds the first argument after the program's name that changes when decoded to a QString and
 * encoded back.
 */
#include "ArgumentNames.h"

#include <QByteArray>
#include <QFile>

namespace tallyboard {

QString firstArgumentNotUtf8(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        if (QFile::encodeName(QFile::decodeName(bytes)) == bytes)
            continue;
        QString shown;
        for (const char byte : bytes) {
            const auto value = uchar(byte);
            // Outside 0x20 to 0x7E every byte is escaped, valid multi-byte characters too: byte
            // 0xE9 shows as \xe9.
            shown += value >= 0x20 && value < 0x7F ? QString(QChar(value))
                                                   : QStringLiteral("\\x%1").arg(value, 2, 16, QLatin1Char('0'));
        }
        return shown;
    }
    return {};
}

} // namespace tallyboard
