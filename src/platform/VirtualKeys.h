#pragma once

#include <QKeyEvent>

// Keys, buttons and modifiers as Windows reports them to controls' events.
namespace tallyboard {

// The Windows virtual-key code of the key; 255 for a key that has none.
qint16 virtualKeyCode(const QKeyEvent& event);
// Shift 1, Ctrl 2, Alt 4.
qint16 shiftState(Qt::KeyboardModifiers modifiers);
// Left 1, right 2, middle 4.
qint16 mouseButtonCode(Qt::MouseButtons buttons);

} // namespace tallyboard
