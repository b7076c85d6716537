#pragma once

#include <QColor>

// Colours as the component stores and exchanges them: red + 256 * green + 65536 * blue.
namespace tallyboard {

// As a node's back colour: no colour of its own.
constexpr qint32 NoColor = -1;

constexpr qint32 rgbValue(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}

inline QColor colorFromValue(qint32 value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

inline qint32 colorValue(const QColor& color)
{
    return rgbValue(color.red(), color.green(), color.blue());
}

} // namespace tallyboard
