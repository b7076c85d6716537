/*
 * Takes keys apart by masks for the packed form and by dot positions for the dotted form.
 * Positions count from 1, so 0 can mean "no dot" and still be added into a length.
 */
#include "ItemKeys.h"

#include "platform/Conversions.h"

namespace tallyboard::keys {

namespace {

constexpr QChar Dot = u'.';

// Position of the first dot counting from 1, 0 for none.
qsizetype dotPosition(const QString& text)
{
    return text.indexOf(Dot) + 1;
}

QString afterPosition(const QString& text, qsizetype position)
{
    return trimSpaces(text.mid(position));
}

} // namespace

int unitFromIndexKey(qint32 indexKey)
{
    // The unsigned cast makes the shift fill with zeros. 196613 is 3 * 65536 + 5: unit 3 here,
    // item 5 in itemFromIndexKey.
    return int((quint32(indexKey) >> 16) & 0xFF);
}

int itemFromIndexKey(const QString& indexKeyText)
{
    return itemFromIndexKey(toInt32(indexKeyText));
}

int itemFromIndexKey(qint32 indexKey)
{
    return int(quint32(indexKey) & 0xFF);
}

qint16 unitNumberFromKey(const QString& key)
{
    const qsizetype p1 = dotPosition(key);
    if (p1 == 0)
        return -1;
    const QString rest = afterPosition(key, p1);
    const qsizetype p2 = dotPosition(rest);
    // For "1.3.2", p1 is 2, rest is "3.2" and p2 is 2, so left(1) gives "3".
    return leadingNumber(p2 == 0 ? rest : trimSpaces(rest.left(p2 - 1)));
}

QString unitKeyFromKey(const QString& key)
{
    const qsizetype p1 = dotPosition(key);
    if (p1 == 0)
        return {};
    const qsizetype p2 = dotPosition(afterPosition(key, p1));
    // "1.3.2" gives 2 + 2 - 1 = 3 characters, "1.3". Without a second dot p2 is 0 and the length
    // p1 - 1 stops before the first dot.
    return trimSpaces(key.left(p1 + p2 - 1));
}

QString lessonKeyFromKey(const QString& key)
{
    const qsizetype p1 = dotPosition(key);
    if (p1 == 0)
        return {};
    const QString r1 = afterPosition(key, p1);
    const qsizetype p2 = dotPosition(r1);
    if (p2 == 0)
        return {};
    const QString r2 = afterPosition(r1, p2);
    const qsizetype p3 = dotPosition(r2);
    if (p3 == 0)
        return {};
    const qsizetype p4 = dotPosition(afterPosition(r2, p3));
    return trimSpaces(key.left(p1 + p2 + p3 + p4 - 1));
}

} // namespace tallyboard::keys
