#pragma once

#include "platform/Conversions.h"

#include <QtGlobal>

#include <limits>

namespace tallyboard {

// Where the pointer was last seen over a tree, in its pixels, and whether a button is down on it:
// the hover tracking records it, the choosing asks it which node a click is on.
struct TreePointer {
    qint16 x = 0;
    qint16 y = 0;
    bool buttonDown = false;

    // Positions beyond the 16-bit range are clamped rather than failing in an event handler.
    void record(float toX, float toY)
    {
        constexpr double low = std::numeric_limits<qint16>::min();
        constexpr double high = std::numeric_limits<qint16>::max();
        x = qint16(qBound(low, roundHalfEven(toX), high));
        y = qint16(qBound(low, roundHalfEven(toY), high));
    }
};

} // namespace tallyboard
