#pragma once

#include "config/SkinSettings.h"
#include "controls/TreeControl.h"
#include "platform/Conversions.h"

#include <QPointer>
#include <QWidget>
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

// What the window's jobs over its trees (choosing, hover tracking) work on: its own controls and
// state, which outlive them.
struct TreeJobContext {
    QWidget* window;
    TreeControl* units;
    TreeControl* lessons;
    const SkinLook& look;
    const QPointer<QObject>& menuData;
    TreePointer& pointer;
};

} // namespace tallyboard
