/*
 * Highlights the node under the pointer or the keyboard's mark, and gives nodes their own colours
 * back afterwards. Each tree has one Highlight record with a key and the colours to write back;
 * pointer and keyboard share it, and byKeys tells who put it there. Pointer moves go through
 * hover, which ends the other tree's highlight before painting its own. Moves over the form, lost
 * focus and the timer end highlights through restore, which leaves the record in place, so a
 * record must be corrected whenever its node gets new lasting colours.
 */
#include "HoverTracking.h"

#include "model/MenuItems.h"
#include "platform/Conversions.h"
#include "platform/Logging.h"
#include "platform/MemberAccess.h"
#include "platform/MousePointer.h"
#include "platform/User32.h"
#include "platform/WindowHandle.h"

#include <tallyboard/ICollection.h>

namespace tallyboard {

namespace {

// Steps are wrapped one by one so that a failure in one tree does not keep the other from being
// restored.
template <typename Step> void ignoringFailure(const char* where, const Step& step)
{
    try {
        step();
    } catch (const std::exception& failure) {
        logSwallowed(where, failure);
    }
}

} // namespace

HoverTracking::HoverTracking(const TreeJobContext& trees, const QCursor& fingerCursor)
    : QObject(trees.window)
    , m_trees(trees)
    , m_fingerCursor(fingerCursor)
{
    setObjectName(QStringLiteral("hoverTracking"));
}

void HoverTracking::unitChosen()
{
    // An empty key turns restore into a no-op, so no lesson of the old fill is looked up again.
    // The unit's record keeps its key and changes only its colours: the timer may restore it
    // repeatedly, and old colours would wipe out the selection.
    m_lesson = {};
    m_unit.fore = m_trees.look.selectedForeRGB;
    m_unit.back = m_trees.look.selectedBackRGB;
}

void HoverTracking::treesRefilled()
{
    // The records are dropped without restoring, since their colours belong to nodes from before
    // the fill.
    m_lesson = {};
    m_unit = {};
    for (TreeControl* tree : {m_trees.units, m_trees.lessons}) {
        // A resting pointer sends no move event when the nodes beneath it change, so one is made
        // up from its present position.
        const QPoint at = tree->viewport()->mapFromGlobal(QCursor::pos());
        if (!tree->isVisible() || !tree->viewport()->rect().contains(at))
            continue;
        if (tree == m_trees.units)
            SSUnitTree_MouseMove(0, 0, float(at.x()), float(at.y()));
        else
            SSLessonTree_MouseMove(0, 0, float(at.x()), float(at.y()));
    }
}

void HoverTracking::restore(TreeControl* tree, const Highlight& highlight)
{
    if (highlight.key.isEmpty())
        return;
    TreeNode node = tree->Nodes().Item(highlight.key);
    node.setForeColor(highlight.fore);
    node.setBackColor(highlight.back);
}

// The move over one tree: the other tree's highlight ends, and the node under the pointer is
// highlighted when it is of the tree's own kind.
void HoverTracking::hover(TreeControl* tree, qint16 itemType, Highlight& own, Highlight& other, float x, float y)
{
    // Recorded before anything can fail or return, because ClickAccepted later hit-tests with this
    // position.
    m_trees.pointer.record(x, y);
    const auto endOwn = [&](const char* where) {
        setMousePointer(MousePointer::Default);
        ignoringFailure(where, [&] { restore(tree, own); });
    };
    try {
        restore(tree == m_trees.lessons ? m_trees.units : m_trees.lessons, other);
        tree->setFocus();
        TreeNode hit = tree->HitTest(m_trees.pointer.x, m_trees.pointer.y);
        if (!hit) {
            endOwn("hover: no node under the pointer");
            return;
        }
        QObject* item = menuCollection(m_trees.menuData).Item(hit.Key());
        // A node of another kind, such as a tool in the lesson tree, gets no highlight and ends
        // the one the tree had.
        if (itemInt16(item, itemMember::ItemType) != itemType) {
            setMousePointer(MousePointer::Default);
            restore(tree, own);
            return;
        }
        if (!m_trees.window->isEnabled())
            return;
        // The old node is restored while the record still describes it; below, the record is
        // overwritten for the new one.
        if (!own.key.isEmpty() && own.key != hit.Key())
            restore(tree, own);
        // A lesson already in the highlight colour is painted but not remembered.
        const bool alreadyLit = tree == m_trees.lessons && hit.ForeColor() == m_trees.look.hiLiteForeRGB;
        // The colours are read only on arrival at a new node. On a second move within the same
        // node they would already be the highlight's, and restoring would leave the node lit for
        // good.
        if (hit.Key() != own.key && !alreadyLit)
            own = {hit.Key(), hit.ForeColor(), hit.BackColor()};
        // The pointer takes over a mark set by the keys, so the cursor check may end it from now
        // on.
        own.byKeys = false;
        setMousePointer(m_fingerCursor);
        hit.setForeColor(m_trees.look.hiLiteForeRGB);
        hit.setBackColor(m_trees.look.hiLiteBackRGB);
    } catch (const std::exception& failure) {
        logSwallowed("hover", failure);
        endOwn("hover: ending the highlight");
    }
}

void HoverTracking::showKeyboardMark(TreeControl* tree, const TreeNode& node)
{
    Highlight& own = highlightOf(tree);
    // For the same key the remembered colours stay, because the node may be lit already and its
    // present colours would be the wrong ones to give back.
    if (own.key != node.Key()) {
        ignoringFailure("showKeyboardMark", [&] { restore(tree, own); });
        own = {node.Key(), node.ForeColor(), node.BackColor()};
    }
    own.byKeys = true;
    TreeNode marked = node;
    marked.setForeColor(m_trees.look.hiLiteForeRGB);
    marked.setBackColor(m_trees.look.hiLiteBackRGB);
}

void HoverTracking::endKeyboardMark(TreeControl* tree)
{
    Highlight& own = highlightOf(tree);
    // A highlight the pointer put there stays.
    if (own.byKeys)
        ignoringFailure("endKeyboardMark", [&] { restore(tree, own); });
    own.byKeys = false;
}

void HoverTracking::SSLessonTree_MouseMove(qint16, qint16, float x, float y)
{
    hover(m_trees.lessons, LessonItem, m_lesson, m_unit, x, y);
}

void HoverTracking::SSUnitTree_MouseMove(qint16, qint16, float x, float y)
{
    hover(m_trees.units, UnitItem, m_unit, m_lesson, x, y);
}

void HoverTracking::Form_MouseMove()
{
    setMousePointer(MousePointer::Default);
    ignoringFailure("Form_MouseMove", [this] { restoreLesson(); });
    ignoringFailure("Form_MouseMove", [this] { restoreUnit(); });
}

void HoverTracking::SSLessonTree_LostFocus()
{
    setMousePointer(MousePointer::Default);
    // Unlike the cursor check, losing the focus also ends a mark the keys put there.
    ignoringFailure("SSLessonTree_LostFocus", [this] { restoreLesson(); });
}

void HoverTracking::SSUnitTree_LostFocus()
{
    setMousePointer(MousePointer::Default);
    ignoringFailure("SSUnitTree_LostFocus", [this] { restoreUnit(); });
}

void HoverTracking::tmrCursorCheck_Timer()
{
    QWidget* window = m_trees.window;
    if (!window->isVisible())
        return;
    // Stays 0 when the position cannot be read, which counts as being over neither tree.
    WId underCursor = 0;
    ignoringFailure("tmrCursorCheck_Timer", [&] {
        QPoint point;
        GetCursorPos(&point);
        // GetCursorPos gives screen coordinates, while ChildWindowFromPoint expects them relative
        // to the window's client area.
        ScreenToClient(hwndOf(window), &point);
        underCursor = ChildWindowFromPoint(hwndOf(window), point);
    });
    ignoringFailure("tmrCursorCheck_Timer", [&] {
        // With the pointer elsewhere this runs on every tick, writing the same remembered colours
        // again; a keyboard mark is spared, or it would vanish at the next tick.
        if (underCursor != m_trees.lessons->hWnd() && !m_lesson.byKeys)
            restoreLesson();
    });
    ignoringFailure("tmrCursorCheck_Timer", [&] {
        if (underCursor != m_trees.units->hWnd() && !m_unit.byKeys)
            restoreUnit();
    });
}

} // namespace tallyboard
