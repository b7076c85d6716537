#include "WindowHandle.h"

#include <QHash>
#include <QPointer>

namespace tallyboard {

namespace {

constexpr const char* HandleProperty = "tallyboard.hwnd";
// Above the 32-bit ids native windows get from X11 and the offscreen platform.
constexpr WId FirstMadeUpHandle = WId(1) << 40;

struct HandleRegistry {
    QHash<WId, QPointer<QWidget>> windows;
    WId nextMadeUp = FirstMadeUpHandle;
};

HandleRegistry& registry()
{
    static HandleRegistry instance;
    return instance;
}

} // namespace

WId hwndOf(QWidget* widget)
{
    if (!widget)
        return 0;
    const QVariant known = widget->property(HandleProperty);
    if (known.isValid())
        return known.value<WId>();

    HandleRegistry& handles = registry();
    WId hwnd = 0;
    if (widget->isWindow()) {
        // winId() of a window not yet created also marks it native for good: re-parented as a child
        // later, it would stay native and make its new ancestors native too.
        const bool wasNative = widget->testAttribute(Qt::WA_NativeWindow);
        hwnd = widget->winId();
        widget->setAttribute(Qt::WA_NativeWindow, wasNative);
    } else {
        hwnd = handles.nextMadeUp++;
    }
    widget->setProperty(HandleProperty, QVariant::fromValue(hwnd));
    handles.windows.insert(hwnd, widget);
    QObject::connect(widget, &QObject::destroyed, [hwnd] { registry().windows.remove(hwnd); });
    return hwnd;
}

QWidget* windowFromHwnd(WId hwnd)
{
    if (hwnd == 0)
        return nullptr;
    if (const auto found = registry().windows.constFind(hwnd); found != registry().windows.cend())
        return found->data();
    return QWidget::find(hwnd);
}

} // namespace tallyboard
