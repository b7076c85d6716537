#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWindow>

namespace tallyboard {

// Where the pointer is, for GetCursorPos. Where the platform tells it (X11, offscreen) that is
// QCursor::pos(). Wayland gives a client no global position, and QCursor::pos() stays where the
// pointer last left the application: there it is the last position the application's pointer
// events gave while over one of its windows, and outside() once the pointer has left them all.
class PointerPosition : public QObject {
    Q_OBJECT

public:
    enum class Source { Platform, PointerEvents };

    // The process's one instance, watching the application's events from its first use on.
    static PointerPosition& instance();

    explicit PointerPosition(Source source, QObject* parent = nullptr);
    ~PointerPosition() override;

    QPoint position() const;
    // A point that lies outside every window.
    static QPoint outside();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Source m_source;
    QPointer<QWindow> m_over; // the window the pointer is over, as its events tell
    QPoint m_last;
};

} // namespace tallyboard
