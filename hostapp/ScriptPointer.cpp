#include "ScriptPointer.h"

#include <tallyboard/AutomationError.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>
#include <functional>

namespace tallyboard::host {

namespace {

// How long the X server may take to send the events of a move before the step gives up on them.
constexpr int PlatformEventsWaitMs = 2000;

bool isPlatform(const char* name)
{
    return QGuiApplication::platformName() == QLatin1String(name);
}

// The first exposed window containing the point, in creation order: where the offscreen
// platform sends the pointer events of QCursor::setPos.
QWindow* offscreenWindowAt(QPoint global)
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->type() != Qt::Desktop && window->isExposed() && window->geometry().contains(global))
            return window;
    return nullptr;
}

// A window a modal one blocks gets no pointer events, as on every platform.
bool blockedByModal(const QWindow* window)
{
    const QWindow* modal = QGuiApplication::modalWindow();
    return window && modal && window != modal;
}

} // namespace

QPoint pointOutside(const QRect& area)
{
    QList<QRect> windows;
    QRect all = area;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible()) {
            windows << window->frameGeometry();
            all |= window->frameGeometry();
        }
    const auto outsideEveryWindow = [&windows](QPoint point) {
        return std::none_of(windows.begin(), windows.end(), [point](const QRect& r) { return r.contains(point); });
    };
    for (const auto& free : {std::function<bool(QPoint)>(outsideEveryWindow),
                             std::function<bool(QPoint)>([&area](QPoint point) { return !area.contains(point); })})
        for (const QScreen* screen : QGuiApplication::screens()) {
            const QRect shown = screen->geometry();
            for (const QPoint corner : {shown.bottomRight(), shown.bottomLeft(), shown.topRight(), shown.topLeft()})
                if (free(corner))
                    return corner;
        }
    return all.isNull() ? QPoint(-100, -100) : all.topLeft() - QPoint(100, 100);
}

ScriptPointer::ScriptPointer(QObject* parent)
    : QObject(parent)
{
    // Only the X server's events are awaited: elsewhere nothing watches the application's events.
    if (realPointer())
        QCoreApplication::instance()->installEventFilter(this);
}

ScriptPointer::~ScriptPointer() = default;

bool ScriptPointer::realPointer() const
{
    return isPlatform("xcb");
}

QWindow* ScriptPointer::topmostAt(QPoint global) const
{
    if (realPointer())
        return QGuiApplication::topLevelAt(global); // the X server's own stacking
    // A window shown later lies above those before it, as the tool's lie above the host's.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWindow* window = *it;
        if (window->type() != Qt::Desktop && window->isVisible() && window->geometry().contains(global))
            return window;
    }
    return nullptr;
}

void ScriptPointer::moveTo(QPoint global)
{
    QWindow* target = topmostAt(global);
    const QPointer<QWindow> before = realPointer() ? topmostAt(QCursor::pos()) : m_over.data();
    if (realPointer()) {
        moveRealPointer(global, target, before);
        m_over = target;
        return;
    }
    // A real pointer leaves one window before it enters the next.
    if (before && before != target)
        deliverLeave(before);
    QWindow* platformWindow = nullptr;
    if (isPlatform("offscreen")) {
        // Moves the platform's pointer, which QCursor::pos() and the tool's cursor check read.
        QCursor::setPos(global);
        QCoreApplication::processEvents();
        platformWindow = offscreenWindowAt(global);
        if (platformWindow && platformWindow != target)
            deliverLeave(platformWindow); // it got the platform's events, but lies beneath
    }
    if (target && target != platformWindow && !blockedByModal(target)) {
        // The leaves above end the application's record of the widget under the pointer.
        if (target != before || platformWindow)
            deliverEnter(target, global);
        deliverMove(target, global);
    }
    m_over = target;
    QCoreApplication::processEvents();
}

void ScriptPointer::leave(const QRect& area)
{
    // Where the application's windows cover the screens, that is onto another of them.
    moveTo(pointOutside(area));
}

void ScriptPointer::moveRealPointer(QPoint global, QWindow* over, QWindow* before)
{
    // Over a window of the application the X server ends with a move there; out of them all, with
    // the leave of the one the pointer was over. Where the pointer already is, nothing comes.
    if (blockedByModal(over))
        over = nullptr;
    if (blockedByModal(before))
        before = nullptr;
    const bool awaited = QCursor::pos() != global && (over || before);
    m_awaitedAt = global;
    m_awaitedOver = over;
    m_awaitedLeave = over ? nullptr : before;
    m_arrived = false;
    QCursor::setPos(global);
    const QDeadlineTimer deadline(PlatformEventsWaitMs);
    while (awaited && !m_arrived) {
        if (deadline.hasExpired())
            throw AutomationError(AutomationError::InvalidArgument,
                                  QStringLiteral("The window system sent no pointer events for %1, %2")
                                      .arg(global.x())
                                      .arg(global.y()));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QCoreApplication::processEvents();
}

void ScriptPointer::deliverEnter(QWindow* window, QPoint global)
{
    const QPointF local = window->mapFromGlobal(global);
    QEnterEvent enter(local, local, global);
    QCoreApplication::sendEvent(window, &enter);
}

// Sent to the window itself: QGuiApplication drops a move to where its last one was, and the
// offscreen platform's own move, to another window, may have been there.
void ScriptPointer::deliverMove(QWindow* window, QPoint global)
{
    const QPointF local = window->mapFromGlobal(global);
    QMouseEvent move(QEvent::MouseMove, local, local, global, Qt::NoButton, QGuiApplication::mouseButtons(),
                     QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(window, &move);
}

void ScriptPointer::deliverLeave(QWindow* window)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(window, &leave);
}

bool ScriptPointer::eventFilter(QObject* watched, QEvent* event)
{
    auto* window = qobject_cast<QWindow*>(watched);
    if (!window || m_arrived)
        return false;
    // Native child widgets have windows of their own; the top-level one is what the step knows.
    QWindow* topLevel = window;
    while (topLevel->parent())
        topLevel = topLevel->parent();
    switch (event->type()) {
    case QEvent::MouseMove:
        m_arrived = m_awaitedOver && topLevel == m_awaitedOver &&
                    static_cast<QMouseEvent*>(event)->globalPosition().toPoint() == m_awaitedAt;
        break;
    case QEvent::Enter:
        m_arrived = m_awaitedOver && topLevel == m_awaitedOver &&
                    static_cast<QEnterEvent*>(event)->globalPosition().toPoint() == m_awaitedAt;
        break;
    case QEvent::Leave:
        m_arrived = m_awaitedLeave && topLevel == m_awaitedLeave;
        break;
    default:
        break;
    }
    return false;
}

} // namespace tallyboard::host
