#pragma once

#include <QCursor>

// The application-wide mouse pointer: the one application override cursor, never stacked more
// than one deep. No override is the default pointer.
namespace tallyboard {

enum class MousePointer : int {
    Default = 0,
    Hourglass = 11,
    Custom = 99,
};

// Custom without a picture of its own shows Qt's pointing hand.
void setMousePointer(MousePointer pointer);
// Custom, with the picture of cursor.
void setMousePointer(const QCursor& cursor);
// What the application shows now, read from the override cursor.
MousePointer currentMousePointer();

} // namespace tallyboard
