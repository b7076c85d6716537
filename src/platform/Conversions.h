#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The value conversions of the whole component. Text conversions accept a decimal number with
// optional sign, fraction and exponent, surrounded by optional spaces; integers round to the
// nearest whole number with halves going to the even neighbour. Failures throw AutomationError:
// 13 for a value that is not a number (or a flag), 6 for one outside the target's range.
namespace tallyboard {

// Removes spaces (and only spaces) from both ends.
QString trimSpaces(const QString& text);

// Nearest whole number, halves to the even neighbour: 12.5 gives 12, 13.5 gives 14.
double roundHalfEven(double value);

qint16 toInt16(double value);
qint16 toInt16(const QString& text);
qint16 toInt16(const QVariant& value);

qint32 toInt32(double value);
qint32 toInt32(const QString& text);
qint32 toInt32(const QVariant& value);
// Whether toInt32 takes the number: finite, and rounded within -2147483648 to 2147483647.
bool roundsIntoInt32(double value);

// "True" or "False" in any letter case, or a number: 0 is false, anything else true.
bool toFlag(const QString& text);
bool toFlag(const QVariant& value);

// Text as it stands, a number or flag as its text ("True", "-1.5"), the empty variant as empty
// text; a list, a date or an object is a type mismatch (13).
QString toText(const QVariant& value);

float toSingle(double value);
float toSingle(const QString& text);
float toSingle(const QVariant& value);

// The number of a piece of text: the longest leading part that reads as a number (optional sign,
// digits, optional fraction and exponent; spaces anywhere are skipped), 0 when there is none,
// rounded to a signed 16-bit integer. Only a value outside the range fails (6).
qint16 leadingNumber(const QString& text);

// Tab stops as a setting gives them: pixel positions separated by commas ("40, 190,270"), strictly
// increasing; empty text sets none. Other text throws AutomationError 5.
QList<int> parseTabStops(const QString& text);

} // namespace tallyboard
