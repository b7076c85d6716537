/*
 * Answers window-system calls with the widgets of this process. A call given a window's handle
 * turns it into a widget first and fails with 0 or false when there is none. The styles and the
 * parent that a caller sets are kept as dynamic properties on the widget, with defaults taken from
 * the widget itself until then. SetParent and SetWindowLong store their value first and then run
 * applyWindowKind, which reads all of them back and moves the widget if needed, so the two calls
 * work together in either order.
 */
#include "User32.h"

#include "PointerPosition.h"
#include "WindowHandle.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>

namespace tallyboard {

namespace {

constexpr const char* StyleProperty = "tallyboard.style";
constexpr const char* ExStyleProperty = "tallyboard.exStyle";
constexpr const char* ParentProperty = "tallyboard.parent";
// These two bits are masked out of the style both when it is stored and when it is read;
// GetWindowLong adds them from the widget's present state.
constexpr qint32 StateBits = WS_VISIBLE | WS_DISABLED;

QString windowClassOf(const QWidget* widget)
{
    const QVariant own = widget->property("windowClass");
    if (own.isValid())
        return own.toString();
    if (qobject_cast<const QMdiArea*>(widget))
        return QStringLiteral("MDIClient");
    return QLatin1String(widget->metaObject()->className());
}

QMdiSubWindow* subWindowOf(QWidget* widget)
{
    return qobject_cast<QMdiSubWindow*>(widget->parentWidget());
}

qint32 defaultStyle(QWidget* widget)
{
    return widget->isWindow() ? WS_OVERLAPPEDWINDOW : WS_CHILD;
}

qint32 defaultExStyle(QWidget* widget)
{
    if (subWindowOf(widget))
        return WS_EX_MDICHILD;
    return widget->isWindow() ? WS_EX_APPWINDOW : 0;
}

qint32 storedBits(QWidget* widget, const char* property, qint32 fallback)
{
    // An unset property is invalid, which keeps a style stored as 0 apart from one never stored.
    const QVariant stored = widget->property(property);
    return stored.isValid() ? stored.toInt() : fallback;
}

qint32 styleOf(QWidget* widget)
{
    return storedBits(widget, StyleProperty, defaultStyle(widget)) & ~StateBits;
}

qint32 exStyleOf(QWidget* widget)
{
    return storedBits(widget, ExStyleProperty, defaultExStyle(widget));
}

QWidget* recordedParent(QWidget* widget)
{
    // A recorded handle decides even where the widget's Qt parent differs, as it does for a window
    // that has been given a parent but lacks WS_CHILD.
    const QVariant parent = widget->property(ParentProperty);
    if (parent.isValid())
        return windowFromHwnd(parent.value<WId>());
    // The Qt parent of an MDI child is its sub-window, an object callers do not know of, so the
    // area is given instead.
    QMdiSubWindow* sub = subWindowOf(widget);
    if (sub && sub->mdiArea())
        return sub->mdiArea();
    return widget->isWindow() ? nullptr : widget->parentWidget();
}

// Re-parents while keeping what the user sees of the window: its place and whether it shows.
void placeUnder(QWidget* widget, QWidget* parent)
{
    // Both are read first because setParent hides the widget and moves it to the new parent's
    // origin.
    const bool wasVisible = widget->isVisible();
    const QPoint position = widget->pos();
    if (QMdiSubWindow* sub = subWindowOf(widget)) {
        // The widget has to leave the sub-window before the delete below, which destroys any
        // children still inside.
        sub->setWidget(nullptr);
        widget->setParent(parent);
        if (QMdiArea* area = sub->mdiArea())
            area->removeSubWindow(sub);
        delete sub;
    } else {
        widget->setParent(parent);
    }
    // Setting the flags hides the widget too, so the move and the showing come after it.
    if (!parent)
        widget->setWindowFlags(Qt::Window);
    widget->move(position);
    widget->setVisible(wasVisible);
}

void becomeMdiChild(QWidget* widget, QMdiArea* area)
{
    QMdiSubWindow* sub = subWindowOf(widget);
    if (sub && sub->mdiArea() == area)
        return;
    const bool wasVisible = widget->isVisible();
    if (sub)
        placeUnder(widget, nullptr);
    // A window without a frame of its own goes into a sub-window without one.
    const Qt::WindowFlags subWindowFlags = widget->windowFlags() & Qt::FramelessWindowHint;
    QMdiSubWindow* added = area->addSubWindow(widget, subWindowFlags);
    // The sub-window and the widget each have their own visibility, and both have to follow the
    // old one.
    added->setVisible(wasVisible);
    widget->setVisible(wasVisible);
}

// The kind of window follows its style and parent: a child with WS_CHILD and a parent, an MDI
// sub-window when WS_EX_MDICHILD is added and the parent is an MDI client, top-level without a
// parent. Bits on a window without a parent are only kept.
void applyWindowKind(QWidget* widget)
{
    QWidget* parent = recordedParent(widget);
    if (!parent) {
        if (!widget->isWindow() || subWindowOf(widget))
            placeUnder(widget, nullptr);
        return;
    }
    // The parent stays merely recorded; a later SetWindowLong that adds WS_CHILD comes through
    // here again and carries out the move.
    if (!(styleOf(widget) & WS_CHILD))
        return;
    auto* area = qobject_cast<QMdiArea*>(parent);
    // With an MDI client as parent but without WS_EX_MDICHILD, the widget becomes a plain child,
    // leaving its sub-window if it had one.
    if (area && (exStyleOf(widget) & WS_EX_MDICHILD))
        becomeMdiChild(widget, area);
    else if (widget->parentWidget() != parent || subWindowOf(widget))
        placeUnder(widget, parent);
}

QRect outerRectInClientCoordinates(const QWidget* widget)
{
    if (!widget->isWindow())
        return widget->rect();
    // The frame lies partly at negative client coordinates: with the frame at (100, 100) and the
    // client area at (104, 130), the rectangle starts at (-4, -30).
    return widget->frameGeometry().translated(-widget->geometry().topLeft());
}

} // namespace

bool EnableWindow(WId hWnd, bool bEnable)
{
    QWidget* window = windowFromHwnd(hWnd);
    if (!window)
        return false;
    const bool wasDisabled = !window->isEnabled();
    window->setEnabled(bEnable);
    return wasDisabled;
}

WId FindWindowEx(WId hWndParent, WId hWndChildAfter, const std::optional<QString>& lpszClass,
                 const std::optional<QString>& lpszWindow)
{
    QWidgetList candidates;
    if (hWndParent == 0) {
        candidates = QApplication::topLevelWidgets();
    } else {
        QWidget* parent = windowFromHwnd(hWndParent);
        if (!parent)
            return 0;
        // The children of a QObject include layouts and other non-widgets, and dialogs that are
        // windows of their own; none of these is a child window.
        for (QObject* child : parent->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget && !widget->isWindow())
                candidates.append(widget);
        }
    }

    qsizetype start = 0;
    if (hWndChildAfter != 0) {
        QWidget* after = windowFromHwnd(hWndChildAfter);
        // A handle that is not among the candidates ends the search rather than starting it from
        // the beginning.
        start = candidates.indexOf(after);
        if (start < 0)
            return 0;
        ++start;
    }
    for (qsizetype i = start; i < candidates.size(); ++i) {
        QWidget* widget = candidates.at(i);
        if (lpszClass && windowClassOf(widget).compare(*lpszClass, Qt::CaseInsensitive) != 0)
            continue;
        if (lpszWindow && widget->windowTitle() != *lpszWindow)
            continue;
        return hwndOf(widget);
    }
    return 0;
}

WId SetParent(WId hWndChild, WId hWndNewParent)
{
    QWidget* child = windowFromHwnd(hWndChild);
    if (!child)
        return 0;
    QWidget* newParent = windowFromHwnd(hWndNewParent);
    // Handle 0 asks for the desktop; any other handle without a widget is an error and changes
    // nothing.
    if (hWndNewParent != 0 && !newParent)
        return 0;
    // Taken before the property is overwritten, since recordedParent reads that same property.
    const WId previous = hwndOf(recordedParent(child));
    child->setProperty(ParentProperty, QVariant::fromValue(hwndOf(newParent)));
    applyWindowKind(child);
    return previous;
}

qint32 GetWindowLong(WId hWnd, int nIndex)
{
    QWidget* window = windowFromHwnd(hWnd);
    if (!window)
        return 0;
    switch (nIndex) {
    case GWL_STYLE:
        return styleOf(window) | (window->isVisible() ? WS_VISIBLE : 0) |
               (window->isEnabled() ? 0 : WS_DISABLED);
    case GWL_EXSTYLE:
        return exStyleOf(window);
    default:
        return 0;
    }
}

qint32 SetWindowLong(WId hWnd, int nIndex, qint32 dwNewLong)
{
    QWidget* window = windowFromHwnd(hWnd);
    if (!window || (nIndex != GWL_STYLE && nIndex != GWL_EXSTYLE))
        return 0;
    // Read before the new value is stored, so the result has the old bits, for GWL_STYLE with the
    // state at that moment.
    const qint32 previous = GetWindowLong(hWnd, nIndex);
    if (nIndex == GWL_STYLE)
        window->setProperty(StyleProperty, dwNewLong & ~StateBits);
    else
        window->setProperty(ExStyleProperty, dwNewLong);
    applyWindowKind(window);
    return previous;
}

int GetSystemMetrics(int nIndex)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    const int caption = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    switch (nIndex) {
    case SM_CXSCREEN:
        return screen->geometry().width();
    case SM_CYSCREEN:
        return screen->geometry().height();
    case SM_CYCAPTION:
        return caption;
    case SM_CXFULLSCREEN:
        return screen->availableGeometry().width();
    case SM_CYFULLSCREEN:
        // With 1040 pixels available and a title bar of 24, this gives 1016.
        return screen->availableGeometry().height() - caption;
    default:
        return 0;
    }
}

bool GetCursorPos(QPoint* lpPoint)
{
    if (!lpPoint)
        return false;
    *lpPoint = PointerPosition::instance().position();
    return true;
}

bool ScreenToClient(WId hWnd, QPoint* lpPoint)
{
    // The point is both input and output: screen coordinates are replaced in place, and left
    // untouched on failure.
    QWidget* window = windowFromHwnd(hWnd);
    if (!window || !lpPoint)
        return false;
    *lpPoint = window->mapFromGlobal(*lpPoint);
    return true;
}

WId ChildWindowFromPoint(WId hWndParent, QPoint Point)
{
    QWidget* parent = windowFromHwnd(hWndParent);
    if (!parent || !outerRectInClientCoordinates(parent).contains(Point))
        return 0;
    const QObjectList& children = parent->children();
    // Qt keeps child widgets in stacking order with the topmost last, so going backwards meets the
    // topmost first.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* child = qobject_cast<QWidget*>(*it);
        // A label is no child window: the window system's labels are drawn by their parent.
        if (child && !child->isWindow() && !qobject_cast<QLabel*>(child) && child->geometry().contains(Point))
            return hwndOf(child);
    }
    // This also answers for a point on a top-level window's title bar or border, as the rectangle
    // tested above includes the frame.
    return hWndParent;
}

} // namespace tallyboard
