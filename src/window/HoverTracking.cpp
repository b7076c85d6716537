// The unit or lesson under the pointer is highlighted with the hand cursor. Ending a highlight
// writes back the colours the node had and keeps its key, so restoring again is harmless; the
// 250 ms cursor check ends a highlight the pointer took out of the window without a move event.
#include "model/MenuItems.h"
#include "platform/Conversions.h"
#include "platform/MemberAccess.h"
#include "platform/MousePointer.h"
#include "platform/User32.h"
#include "window/frmTallyboard.h"

#include <tallyboard/AutomationError.h>
#include <tallyboard/ICollection.h>

#include <QMouseEvent>

#include <functional>

namespace tallyboard {

namespace {

void ignoringFailure(const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace

void frmTallyboard::RestoreLessonHighlight()
{
    if (m_LessonHoverKey.isEmpty())
        return;
    TreeNode node = SSLessonTree->Nodes().Item(m_LessonHoverKey);
    node.setForeColor(m_LessonHoverFore);
    node.setBackColor(m_LessonHoverBack);
}

void frmTallyboard::RestoreUnitHighlight()
{
    if (m_UnitHoverKey.isEmpty())
        return;
    TreeNode node = SSUnitTree->Nodes().Item(m_UnitHoverKey);
    node.setForeColor(m_UnitHoverFore);
    node.setBackColor(m_UnitHoverBack);
}

void frmTallyboard::SSLessonTree_MouseMove(qint16, qint16, float x, float y)
{
    RecordMousePosition(x, y);
    try {
        RestoreUnitHighlight();
        SSLessonTree->setFocus();
        TreeNode hit = SSLessonTree->HitTest(m_MouseX, m_MouseY);
        if (!hit)
            throw AutomationError(AutomationError::InvalidArgument,
                                  QStringLiteral("No lesson under the pointer"));
        QObject* item = menuCollection(m_MenuData).Item(hit.Key());
        if (toInt16(readMember(item, "ItemType")) != LessonItem) {
            setMousePointer(MousePointer::Default);
            RestoreLessonHighlight();
            return;
        }
        if (!isEnabled())
            return;
        if (!m_LessonHoverKey.isEmpty() && m_LessonHoverKey != hit.Key())
            RestoreLessonHighlight();
        // A node already in the highlight colour is painted but not remembered.
        if (hit.Key() != m_LessonHoverKey && hit.ForeColor() != m_Look.hiLiteForeRGB) {
            m_LessonHoverKey = hit.Key();
            m_LessonHoverFore = hit.ForeColor();
            m_LessonHoverBack = hit.BackColor();
        }
        setMousePointer(m_FingerCursor);
        hit.setForeColor(m_Look.hiLiteForeRGB);
        hit.setBackColor(m_Look.hiLiteBackRGB);
    } catch (const std::exception&) {
        setMousePointer(MousePointer::Default);
        ignoringFailure([this] { RestoreLessonHighlight(); });
    }
}

void frmTallyboard::SSUnitTree_MouseMove(qint16, qint16, float x, float y)
{
    RecordMousePosition(x, y);
    try {
        RestoreLessonHighlight();
        SSUnitTree->setFocus();
        TreeNode hit = SSUnitTree->HitTest(m_MouseX, m_MouseY);
        if (!hit)
            throw AutomationError(AutomationError::InvalidArgument,
                                  QStringLiteral("No unit under the pointer"));
        QObject* item = menuCollection(m_MenuData).Item(hit.Key());
        if (toInt16(readMember(item, "ItemType")) != UnitItem) {
            setMousePointer(MousePointer::Default);
            RestoreUnitHighlight();
            return;
        }
        if (!isEnabled())
            return;
        if (!m_UnitHoverKey.isEmpty() && m_UnitHoverKey != hit.Key())
            RestoreUnitHighlight();
        if (hit.Key() != m_UnitHoverKey) {
            m_UnitHoverKey = hit.Key();
            m_UnitHoverFore = hit.ForeColor();
            m_UnitHoverBack = hit.BackColor();
        }
        setMousePointer(m_FingerCursor);
        hit.setForeColor(m_Look.hiLiteForeRGB);
        hit.setBackColor(m_Look.hiLiteBackRGB);
    } catch (const std::exception&) {
        setMousePointer(MousePointer::Default);
        ignoringFailure([this] { RestoreUnitHighlight(); });
    }
}

void frmTallyboard::Form_MouseMove()
{
    setMousePointer(MousePointer::Default);
    ignoringFailure([this] { RestoreLessonHighlight(); });
    ignoringFailure([this] { RestoreUnitHighlight(); });
}

void frmTallyboard::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    Form_MouseMove();
}

// An enter onto the surface is a move there. Entering a child enters this window too, and the
// child has its own reaction.
void frmTallyboard::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (ChildWindowFromPoint(hWnd(), event->position().toPoint()) == hWnd())
        Form_MouseMove();
}

void frmTallyboard::SSLessonTree_LostFocus()
{
    setMousePointer(MousePointer::Default);
    ignoringFailure([this] { RestoreLessonHighlight(); });
}

void frmTallyboard::SSUnitTree_LostFocus()
{
    setMousePointer(MousePointer::Default);
    ignoringFailure([this] { RestoreUnitHighlight(); });
}

void frmTallyboard::tmrCursorCheck_Timer()
{
    if (!isVisible())
        return;
    WId underCursor = 0;
    ignoringFailure([&] {
        QPoint point;
        GetCursorPos(&point);
        ScreenToClient(hWnd(), &point);
        underCursor = ChildWindowFromPoint(hWnd(), point);
    });
    ignoringFailure([&] {
        if (underCursor != SSLessonTree->hWnd())
            RestoreLessonHighlight();
    });
    ignoringFailure([&] {
        if (underCursor != SSUnitTree->hWnd())
            RestoreUnitHighlight();
    });
}

} // namespace tallyboard
