/*
 * Translates Qt's keys, modifiers and mouse buttons into Windows virtual-key codes and small bit
 * masks. virtualKeyCode computes letters, digits and function keys directly and looks the others
 * up in a table; the two mask functions stand alone.
 */
#include "VirtualKeys.h"

#include <QHash>

namespace tallyboard {

namespace {

// The answer for a key that is in neither the computed ranges nor the table.
constexpr qint16 NoVirtualKey = 255;

const QHash<int, qint16>& namedKeys()
{
    // Built once, at the first lookup. Several Qt keys may share a code: Qt reports Shift+Tab as
    // Backtab, which is still the Tab key.
    static const QHash<int, qint16> keys{
        {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},          {Qt::Key_Backtab, 0x09},
        {Qt::Key_Clear, 0x0C},     {Qt::Key_Return, 0x0D},       {Qt::Key_Enter, 0x0D},
        {Qt::Key_Shift, 0x10},     {Qt::Key_Control, 0x11},      {Qt::Key_Alt, 0x12},
        {Qt::Key_Pause, 0x13},     {Qt::Key_CapsLock, 0x14},     {Qt::Key_Escape, 0x1B},
        {Qt::Key_Space, 0x20},     {Qt::Key_PageUp, 0x21},       {Qt::Key_PageDown, 0x22},
        {Qt::Key_End, 0x23},       {Qt::Key_Home, 0x24},         {Qt::Key_Left, 0x25},
        {Qt::Key_Up, 0x26},        {Qt::Key_Right, 0x27},        {Qt::Key_Down, 0x28},
        {Qt::Key_Print, 0x2C},     {Qt::Key_Insert, 0x2D},       {Qt::Key_Delete, 0x2E},
        {Qt::Key_Help, 0x2F},      {Qt::Key_Meta, 0x5B},         {Qt::Key_Menu, 0x5D},
        {Qt::Key_NumLock, 0x90},   {Qt::Key_ScrollLock, 0x91},   {Qt::Key_Asterisk, 0x6A},
        {Qt::Key_Plus, 0xBB},      {Qt::Key_Comma, 0xBC},        {Qt::Key_Minus, 0xBD},
        {Qt::Key_Period, 0xBE},    {Qt::Key_Slash, 0xBF},        {Qt::Key_Semicolon, 0xBA},
        {Qt::Key_Equal, 0xBB},     {Qt::Key_QuoteLeft, 0xC0},    {Qt::Key_BracketLeft, 0xDB},
        {Qt::Key_Backslash, 0xDC}, {Qt::Key_BracketRight, 0xDD}, {Qt::Key_Apostrophe, 0xDE},
    };
    return keys;
}

} // namespace

qint16 virtualKeyCode(const QKeyEvent& event)
{
    const int key = event.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return qint16(key); // Qt and Windows agree on letters and digits
    // Qt numbers the function keys in sequence, as Windows does from 0x70, so F5 gives 0x70 + 4 =
    // 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return qint16(0x70 + (key - Qt::Key_F1));
    return namedKeys().value(key, NoVirtualKey);
}

qint16 shiftState(Qt::KeyboardModifiers modifiers)
{
    // The bits add up: Shift with Alt gives 1 + 4 = 5. Other modifiers are ignored.
    return qint16((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
                  (modifiers & Qt::AltModifier ? 4 : 0));
}

qint16 mouseButtonCode(Qt::MouseButtons buttons)
{
    // Takes the whole set of buttons, so left and right together give 3, and none gives 0.
    return qint16((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
                  (buttons & Qt::MiddleButton ? 4 : 0));
}

} // namespace tallyboard
