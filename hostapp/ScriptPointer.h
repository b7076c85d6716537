#pragma once

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWindow>

namespace tallyboard::host {

// The pointer of the script steps, moved as a learner's hand moves a real pointer: a move goes to
// the topmost of the application's windows at the point, with the enter and leave events a real
// pointer causes, and ends only once those events have been handled.
// - On X11 the real pointer moves: the X server decides which window is under it and sends the
//   events, and a move waits until they have come.
// - Elsewhere the events are delivered here. The offscreen platform also sends its own, to the
//   first window at the point in creation order rather than the topmost; the pointer takes back
//   what went to a window it is not over. Wayland lets no client move the pointer, so there
//   only these events exist.
class ScriptPointer : public QObject {
    Q_OBJECT

public:
    explicit ScriptPointer(QObject* parent = nullptr);
    ~ScriptPointer() override;

    // The topmost visible window of the application at a point, or null.
    QWindow* topmostAt(QPoint global) const;
    // Moves the pointer to the point; throws AutomationError 5 when the pointer cannot get there.
    void moveTo(QPoint global);
    // Straight out of the area (the tool's window, in global pixels), with no move over it on the
    // way: to a point outside every window of the application, or, where they cover the screens,
    // onto another of them.
    void leave(const QRect& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool realPointer() const;
    // Moves the X pointer and handles events until the X server's events for the move have come.
    void moveRealPointer(QPoint global, QWindow* over, QWindow* before);
    void deliverEnter(QWindow* window, QPoint global);
    void deliverMove(QWindow* window, QPoint global);
    void deliverLeave(QWindow* window);

    QPointer<QWindow> m_over; // the window the pointer is over, after the last step
    // What a move of the X pointer waits for: a move at the point in the window it goes to, or
    // the leave of the window it came from.
    QPoint m_awaitedAt;
    QPointer<QWindow> m_awaitedOver;
    QPointer<QWindow> m_awaitedLeave;
    bool m_arrived = true;
};

// A corner of a screen that no window of the application covers, or else one outside the area;
// without either, a point beyond the windows.
QPoint pointOutside(const QRect& area);

} // namespace tallyboard::host
