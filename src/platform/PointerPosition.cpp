#include "PointerPosition.h"

#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>

namespace tallyboard {

PointerPosition& PointerPosition::instance()
{
    static PointerPosition* const position = new PointerPosition(
        QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ? Source::PointerEvents
                                                                             : Source::Platform,
        QCoreApplication::instance()); // goes with the application
    return *position;
}

PointerPosition::PointerPosition(Source source, QObject* parent)
    : QObject(parent)
    , m_source(source)
    , m_last(outside())
{
    if (m_source == Source::PointerEvents && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

PointerPosition::~PointerPosition() = default;

QPoint PointerPosition::position() const
{
    if (m_source == Source::Platform)
        return QCursor::pos();
    return m_over ? m_last : outside();
}

QPoint PointerPosition::outside()
{
    // Far beyond any screen, and still within the 16-bit range the window's handlers take.
    return {-30000, -30000};
}

bool PointerPosition::eventFilter(QObject* watched, QEvent* event)
{
    // Each pointer event reaches a window and then its widgets; the window's copy is enough.
    auto* window = qobject_cast<QWindow*>(watched);
    if (!window)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        m_over = window;
        m_last = static_cast<QEnterEvent*>(event)->globalPosition().toPoint();
        break;
    case QEvent::Leave:
        // Into another window of the application, its enter may have come first.
        if (m_over == window)
            m_over = nullptr;
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        m_over = window;
        m_last = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        break;
    default:
        break;
    }
    return false;
}

} // namespace tallyboard
