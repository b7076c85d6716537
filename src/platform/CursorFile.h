#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>

// The writer that matches LoadCursor: skins and tests make their pointers with it.
namespace tallyboard {

// A Windows cursor file (.cur) holding one 32-bpp image with the given hot spot.
QByteArray cursorFileBytes(const QImage& image, QPoint hotSpot);

} // namespace tallyboard
