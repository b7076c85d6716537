#pragma once

#include <QWidget>

// Window handles of this process. A window keeps one handle for its whole life, also when it is
// re-parented: a top-level window's is its native id (so a host can pass its main window's
// winId()), a child widget's is made up, so that handing out a handle never turns a child into a
// native window.
namespace tallyboard {

WId hwndOf(QWidget* widget);
// Null for 0, an unknown handle or a window that no longer exists.
QWidget* windowFromHwnd(WId hwnd);

} // namespace tallyboard
