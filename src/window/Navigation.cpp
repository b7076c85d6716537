// Choosing units and lessons. Only the mouse chooses: keys are swallowed, and a node click counts
// only while a button is down on the node under the pointer, or when the window delivers it itself.
#include "model/MenuItems.h"
#include "model/Utils.h"
#include "platform/ColorValue.h"
#include "platform/Conversions.h"
#include "platform/MemberAccess.h"
#include "platform/MousePointer.h"
#include "window/frmTallyboard.h"

#include <tallyboard/ICollection.h>

#include <QScopeGuard>

#include <limits>

namespace tallyboard {

bool frmTallyboard::ClickAccepted(TreeControl* tree, const TreeNode& Node)
{
    if (!m_MouseDown && !m_ProgrammaticClick)
        return false;
    if (!m_ProgrammaticClick) {
        try {
            const TreeNode underPointer = tree->HitTest(m_MouseX, m_MouseY);
            if (!underPointer || underPointer.Key() != Node.Key())
                return false;
        } catch (const std::exception&) {
            return false;
        }
    }
    m_ProgrammaticClick = false;
    return true;
}

void frmTallyboard::SSUnitTree_NodeClick(TreeNode Node)
{
    try {
        Node.setSelected(false);
        if (m_FillingLessonTree || m_InUnitClick || Node.Key().isEmpty())
            return;
    } catch (const std::exception&) {
        return;
    }

    m_InUnitClick = true;
    setMousePointer(MousePointer::Hourglass);
    const auto finalStep = qScopeGuard([this] {
        m_ProgrammaticClick = false;
        setMousePointer(MousePointer::Default);
        m_InUnitClick = false;
    });
    try {
        Node.setSelected(false);
        if (!ClickAccepted(SSUnitTree, Node))
            return;
        const qint16 unit = Utils::UnitNumberFromKey(Node.Key());
        if (unit == m_SelectedUnit)
            return;

        if (!m_SelectedUnitKey.isEmpty()) {
            TreeNode previous = SSUnitTree->Nodes().Item(m_SelectedUnitKey);
            const bool entered =
                toFlag(readMember(menuCollection(m_MenuData).Item(m_SelectedUnitKey), "Entered"));
            previous.setForeColor(entered ? m_Look.enteredForeRGB : m_Look.unit.foreRGB);
            previous.setBackColor(NoColor);
        }
        m_SelectedUnit = unit;
        m_SelectedUnitKey = Node.Key();
        Node.setForeColor(m_Look.selectedForeRGB);
        Node.setBackColor(m_Look.selectedBackRGB);

        // The lesson tree is refilled, so no lesson stays highlighted; the unit's highlight, when it
        // ends, gives back the selection colours.
        m_LessonHoverKey.clear();
        m_UnitHoverFore = m_Look.selectedForeRGB;
        m_UnitHoverBack = m_Look.selectedBackRGB;

        FillLessonTree(m_MenuData, m_SelectedUnit);
        lblMessage->hide();
        SSLessonTree->show();
    } catch (const std::exception&) {
        // The click ends here; the final step still runs.
    }
}

void frmTallyboard::SSLessonTree_NodeClick(TreeNode Node)
{
    try {
        Node.setSelected(false);
        if (Node.Key().isEmpty())
            return;
        if (!ClickAccepted(SSLessonTree, Node))
            return;
        QObject* item = menuCollection(m_MenuData).Item(Node.Key());
        if (toInt16(readMember(item, "ItemType")) == ToolItem) {
            Node.setSelected(false);
            return;
        }
        Node.setExpanded(!Node.Expanded());
        setMousePointer(MousePointer::Default);
    } catch (const std::exception&) {
        // A node without its item, or a tree that refused: nothing to choose.
    }
}

void frmTallyboard::SSUnitTree_KeyDown(qint16& KeyCode, qint16& Shift)
{
    KeyCode = 0;
    Shift = 0;
}

void frmTallyboard::SSLessonTree_KeyDown(qint16& KeyCode, qint16& Shift)
{
    KeyCode = 0;
    Shift = 0;
}

void frmTallyboard::SSUnitTree_MouseDown(qint16, qint16, float, float)
{
    m_MouseDown = true;
}

void frmTallyboard::SSLessonTree_MouseDown(qint16, qint16, float, float)
{
    m_MouseDown = true;
}

void frmTallyboard::SSUnitTree_MouseUp(qint16, qint16, float, float)
{
    m_MouseDown = false;
}

void frmTallyboard::SSLessonTree_MouseUp(qint16, qint16, float, float)
{
    m_MouseDown = false;
}

// Positions beyond the 16-bit range are clamped rather than failing in an event handler.
void frmTallyboard::RecordMousePosition(float x, float y)
{
    constexpr double low = std::numeric_limits<qint16>::min();
    constexpr double high = std::numeric_limits<qint16>::max();
    m_MouseX = qint16(qBound(low, roundHalfEven(x), high));
    m_MouseY = qint16(qBound(low, roundHalfEven(y), high));
}

} // namespace tallyboard
