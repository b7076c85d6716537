/*
 * Decides which node clicks count and carries them out: a click in the unit tree chooses a unit
 * and has the lesson tree filled for it, and a click in the lesson tree opens or closes a lesson.
 * The mouse handlers keep the button state in the context's pointer record, and ClickAccepted
 * checks it together with the position found there. A click the program delivers sets a flag
 * instead, which stands in for the pointer check once. For a new unit the old node gets its
 * colours back first, then the new one is painted, HoverTracking is told, and the lessons are
 * filled.
 */
#include "Choosing.h"

#include "model/MenuItems.h"
#include "model/ItemKeys.h"
#include "model/TreeNodes.h"
#include "platform/ColorValue.h"
#include "platform/Conversions.h"
#include "platform/Logging.h"
#include "platform/MemberAccess.h"
#include "platform/MousePointer.h"
#include "window/HoverTracking.h"

#include <tallyboard/ICollection.h>

#include <QScopeGuard>

namespace tallyboard {

Choosing::Choosing(const TreeJobContext& trees, QLabel* message, HoverTracking& hover,
                   std::function<void(qint16 unit)> fillLessons)
    : QObject(trees.window)
    , m_trees(trees)
    , m_message(message)
    , m_hover(hover)
    , m_fillLessons(std::move(fillLessons))
{
    setObjectName(QStringLiteral("choosing"));
}

void Choosing::chooseUnit(const TreeNode& unit)
{
    // The flag is cleared again below because SSUnitTree_NodeClick can return before its scope
    // guard exists, for example while a lesson fill is running. Left set, it would let the next
    // node click pass with no button down.
    m_ProgrammaticClick = true;
    SSUnitTree_NodeClick(unit);
    m_ProgrammaticClick = false;
}

void Choosing::clickWithKeys(TreeControl* tree, const TreeNode& node)
{
    m_ProgrammaticClick = true;
    if (tree == m_trees.units)
        SSUnitTree_NodeClick(node);
    else
        SSLessonTree_NodeClick(node);
    // A lesson click has no guard that clears the flag, and a node with an empty key returns
    // before ClickAccepted can spend it.
    m_ProgrammaticClick = false;
}

void Choosing::reset()
{
    // Number and key go together. Were only the key cleared, choosing unit 3 again after a reset
    // would stop at the same-unit check and fill nothing.
    m_SelectedUnit = 0;
    m_SelectedUnitKey.clear();
}

bool Choosing::ClickAccepted(TreeControl* tree, const TreeNode& Node)
{
    if (!m_trees.pointer.buttonDown && !m_ProgrammaticClick)
        return false;
    if (!m_ProgrammaticClick) {
        try {
            const TreeNode underPointer = tree->HitTest(m_trees.pointer.x, m_trees.pointer.y);
            // Nodes are compared by key, and a hit test that throws refuses the click just as a
            // different node does.
            if (!underPointer || underPointer.Key() != Node.Key())
                return false;
        } catch (const std::exception& failure) {
            logSwallowed("ClickAccepted", failure);
            return false;
        }
    }
    // Spent by this one click: another that arrives while this one is still being handled has to
    // pass the pointer check itself.
    m_ProgrammaticClick = false;
    return true;
}

void Choosing::SSUnitTree_NodeClick(TreeNode Node)
{
    try {
        Node.setSelected(false);
        // A click arriving during another must leave before the guard below is made, or its end
        // would clear the flags and the hourglass of the outer click.
        if (m_FillingLessonTree || m_InUnitClick || Node.Key().isEmpty())
            return;
    } catch (const std::exception& failure) {
        logSwallowed("SSUnitTree_NodeClick", failure);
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
        unitClicked(Node);
    } catch (const std::exception& failure) {
        logSwallowed("SSUnitTree_NodeClick", failure); // the click ends here; the final step still runs
    }
}

void Choosing::unitClicked(TreeNode& Node)
{
    Node.setSelected(false);
    if (!ClickAccepted(m_trees.units, Node))
        return;
    const qint16 unit = keys::unitNumberFromKey(Node.Key());
    if (unit == m_SelectedUnit)
        return;

    const SkinLook& look = m_trees.look;
    // m_SelectedUnitKey still names the old unit here, so that node gets its colours back before
    // the new key is stored.
    if (!m_SelectedUnitKey.isEmpty()) {
        TreeNode previous = m_trees.units->Nodes().Item(m_SelectedUnitKey);
        const bool entered = itemFlag(menuCollection(m_trees.menuData).Item(m_SelectedUnitKey), itemMember::Entered);
        previous.setForeColor(entered ? look.enteredForeRGB : look.unit.foreRGB);
        previous.setBackColor(NoColor);
        previous.setAccessibleSelected(false);
        previous.setAccessibleDescription(unitDescription(false, entered));
    }
    m_SelectedUnit = unit;
    m_SelectedUnitKey = Node.Key();
    Node.setForeColor(look.selectedForeRGB);
    Node.setBackColor(look.selectedBackRGB);
    tellChosen(Node);
    // Without this, a highlight on the clicked unit would end by painting its earlier colours over
    // the selection.
    m_hover.unitChosen();

    {
        // The inner guard drops this flag as soon as the fill ends, by return or by exception. The
        // message gives way to the lesson tree only after a fill that returned.
        m_FillingLessonTree = true;
        const auto filled = qScopeGuard([this] { m_FillingLessonTree = false; });
        m_fillLessons(m_SelectedUnit);
    }
    m_message->hide();
    m_trees.lessons->show();
}

// A screen reader is told which unit is chosen by its state, not by its colours, and the lesson
// tree is named after it.
void Choosing::tellChosen(TreeNode& unit)
{
    QObject* item = menuCollection(m_trees.menuData).Item(unit.Key());
    unit.setAccessibleSelected(true);
    unit.setAccessibleDescription(unitDescription(true, itemFlag(item, itemMember::Entered)));
    m_trees.lessons->setAccessibleName(lessonTreeName(itemText(item, itemMember::Title)));
}

void Choosing::SSLessonTree_NodeClick(TreeNode Node)
{
    try {
        Node.setSelected(false);
        if (Node.Key().isEmpty())
            return;
        if (!ClickAccepted(m_trees.lessons, Node))
            return;
        QObject* item = menuCollection(m_trees.menuData).Item(Node.Key());
        if (itemInt16(item, itemMember::ItemType) == ToolItem) {
            Node.setSelected(false);
            return;
        }
        // A toggle, so a second click closes the lesson again; KeyboardNavigation compares the
        // state first when it needs one direction.
        Node.setExpanded(!Node.Expanded());
        setMousePointer(MousePointer::Default);
    } catch (const std::exception& failure) {
        // A node without its item, or a tree that refused: nothing to choose.
        logSwallowed("SSLessonTree_NodeClick", failure);
    }
}

void Choosing::SSUnitTree_KeyDown(qint16& KeyCode, qint16& Shift)
{
    // Both arguments are references, so zeroing them takes the key away from the caller.
    KeyCode = 0;
    Shift = 0;
}

void Choosing::SSLessonTree_KeyDown(qint16& KeyCode, qint16& Shift)
{
    KeyCode = 0;
    Shift = 0;
}

void Choosing::SSUnitTree_MouseDown(qint16, qint16, float, float)
{
    // One button state serves both trees; a node click has to arrive between press and release to
    // be accepted.
    m_trees.pointer.buttonDown = true;
}

void Choosing::SSLessonTree_MouseDown(qint16, qint16, float, float)
{
    m_trees.pointer.buttonDown = true;
}

void Choosing::SSUnitTree_MouseUp(qint16, qint16, float, float)
{
    m_trees.pointer.buttonDown = false;
}

void Choosing::SSLessonTree_MouseUp(qint16, qint16, float, float)
{
    m_trees.pointer.buttonDown = false;
}

} // namespace tallyboard
