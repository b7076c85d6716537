#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Windows-1252, the 8-bit text of the host's data files. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for their own code point, as Windows' own conversion
// has it, so every byte survives a round trip.
namespace tallyboard {

QString fromWindows1252(QByteArrayView bytes);
// A character the code page cannot hold becomes '?' (one for each character, surrogate pairs too).
QByteArray toWindows1252(const QString& text);

} // namespace tallyboard
