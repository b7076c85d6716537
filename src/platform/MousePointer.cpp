/*
 * Shows and reads the application's pointer through Qt's stack of override cursors, which is also
 * the only place the state is kept.
 */
#include "MousePointer.h"

#include <QGuiApplication>

namespace tallyboard {

namespace {

void overrideWith(const QCursor& cursor)
{
    // setOverrideCursor pushes onto the stack, so an existing entry is replaced instead; one
    // restore then suffices.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
}

} // namespace

void setMousePointer(MousePointer pointer)
{
    switch (pointer) {
    case MousePointer::Default:
        // Empties the whole stack, including overrides that other code has pushed.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        break;
    case MousePointer::Hourglass:
        overrideWith(QCursor(Qt::WaitCursor));
        break;
    case MousePointer::Custom:
        overrideWith(QCursor(Qt::PointingHandCursor));
        break;
    }
}

void setMousePointer(const QCursor& cursor)
{
    overrideWith(cursor);
}

MousePointer currentMousePointer()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    if (!cursor)
        return MousePointer::Default;
    // Any shape but the wait cursor counts as Custom, whoever set it.
    return cursor->shape() == Qt::WaitCursor ? MousePointer::Hourglass : MousePointer::Custom;
}

} // namespace tallyboard
