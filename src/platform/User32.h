#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

#include <optional>

// The window-system calls the component makes, with their Windows names and meanings, over the
// Qt widgets of this process. Like their originals they fail by their result, never by throwing.
namespace tallyboard {

constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;

constexpr qint32 WS_CHILD = 0x40000000;
constexpr qint32 WS_VISIBLE = 0x10000000;
constexpr qint32 WS_DISABLED = 0x08000000;
constexpr qint32 WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr qint32 WS_EX_MDICHILD = 0x00000040;
constexpr qint32 WS_EX_APPWINDOW = 0x00040000;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;

// True when the window was disabled before the call.
bool EnableWindow(WId hWnd, bool bEnable);

// The next direct child of hWndParent (the top-level windows for 0) after hWndChildAfter whose
// window class and title match; a missing class or title matches any, the empty title only an
// empty one. A QMdiArea's class is "MDIClient", a widget's "windowClass" property names its own,
// any other widget's is its C++ class name.
WId FindWindowEx(WId hWndParent, WId hWndChildAfter, const std::optional<QString>& lpszClass,
                 const std::optional<QString>& lpszWindow);

// Records the new parent (0: the desktop) and returns the previous one. A window with WS_CHILD
// becomes a child widget of its parent, or an MDI sub-window when it also has WS_EX_MDICHILD and
// the parent is an MDI client; without a parent it is a top-level window.
WId SetParent(WId hWndChild, WId hWndNewParent);

// GWL_STYLE and GWL_EXSTYLE. WS_VISIBLE and WS_DISABLED always tell the window's state and are
// not written (show or enable the window instead). Both return 0 for an unknown window.
qint32 GetWindowLong(WId hWnd, int nIndex);
qint32 SetWindowLong(WId hWnd, int nIndex, qint32 dwNewLong);

// SM_CXFULLSCREEN and SM_CYFULLSCREEN: the client area of a full-screen window on the primary
// screen (its available area less a caption). Unknown indexes give 0.
int GetSystemMetrics(int nIndex);

bool GetCursorPos(QPoint* lpPoint);
bool ScreenToClient(WId hWnd, QPoint* lpPoint);

// The direct child window containing the point (client coordinates of hWndParent), hidden and
// disabled ones included, the topmost when they overlap; hWndParent itself when the point is
// inside it but in no child; 0 when it is outside.
WId ChildWindowFromPoint(WId hWndParent, QPoint Point);

} // namespace tallyboard
