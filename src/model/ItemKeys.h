#pragma once

#include <QString>

// Taking the course's item identifiers apart: the dotted ToolId keys (second component = unit
// number) and the packed IndexKey (unit number in bits 16 to 23, item number in bits 0 to 7).
// Trimming removes spaces only; positions after the first dot are counted in the trimmed
// remainders. Conversion failures (AutomationError 6 or 13) go to the caller.
namespace tallyboard::keys {

// Bits 16 to 23, of the two's-complement form for a negative key.
int unitFromIndexKey(qint32 indexKey);
// The text as a 32-bit integer (halves to even), then its bits 0 to 7.
int itemFromIndexKey(const QString& indexKeyText);
// Bits 0 to 7 of the key.
int itemFromIndexKey(qint32 indexKey);
// The second component as a number; -1 when the key holds no dot.
qint16 unitNumberFromKey(const QString& key);
// The key up to its second dot ("1.3.2.4.1" gives "1.3"; "1.3" gives "1"; "13" gives "").
QString unitKeyFromKey(const QString& key);
// The key up to its fourth dot, or its third when it has exactly three; "" with fewer.
QString lessonKeyFromKey(const QString& key);

} // namespace tallyboard::keys
