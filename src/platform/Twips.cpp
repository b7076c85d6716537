/*
 * Gives the size of a pixel in twips for each axis, asking the primary screen anew at each call.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace tallyboard {

namespace {

constexpr double TwipsPerInch = 1440.0;
constexpr double FallbackDpi = 96.0;

double twipsPerPixel(double dpi)
{
    // At 144 dpi this gives 1440 / 144 = 10; a zero or negative resolution counts as 96.
    return TwipsPerInch / (dpi > 0 ? dpi : FallbackDpi);
}

} // namespace

double twipsPerPixelX()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return twipsPerPixel(screen ? screen->logicalDotsPerInchX() : FallbackDpi);
}

double twipsPerPixelY()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return twipsPerPixel(screen ? screen->logicalDotsPerInchY() : FallbackDpi);
}

} // namespace tallyboard
