// Filling the unit and lesson trees with the nodes the model describes, at the start and again
// at a reload.
#include "frmTallyboard.h"

#include "model/TreeNodes.h"
#include "platform/MousePointer.h"
#include "window/Choosing.h"
#include "window/HoverTracking.h"

#include <tallyboard/AutomationError.h>

#include <QScopeGuard>
#include <QScrollBar>

namespace tallyboard {

namespace {

// A description with a parent key is added under that node, so a parent has to be described before
// its children; one without becomes a top-level node.
void addNode(TreeControl* tree, const NodeDescription& description)
{
    TreeNode node = description.parentKey
                        ? tree->Nodes().Add(*description.parentKey, tvwChild, description.key, description.text)
                        : tree->Nodes().Add(description.key, description.text);
    node.setFontBold(description.bold);
    node.setFontSize(description.fontSize);
    node.setBackColor(description.backRGB);
    node.setForeColor(description.foreRGB);
    node.setAccessibleDescription(description.accessibleDescription);
}

// Item throws for a key the tree lacks, and that failure is turned into false, so callers can test
// a key before using it.
bool hasNode(const TreeControl* tree, const QString& key)
{
    try {
        return bool(tree->Nodes().Item(key));
    } catch (const AutomationError&) {
        return false;
    }
}

// The keys of a tree's open top-level nodes, and its scroll position.
struct TreeState {
    QStringList open;
    int scrolled = 0;
};

// Open nodes are remembered by key, not by row or index: a refill clears the tree, which ends its
// indexes and may shift its rows.
TreeState stateOf(const TreeControl* tree)
{
    TreeState view;
    const QAbstractItemModel* model = tree->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex node = model->index(row, 0);
        if (tree->isExpanded(node))
            view.open << node.data(Qt::UserRole).toString();
    }
    view.scrolled = tree->verticalScrollBar()->value();
    return view;
}

// With reopen set, top-level nodes missing from the saved list are closed too, which undoes what
// the fill opened by itself. Without it the fill's own expansion stands and only the scroll
// position returns.
void restoreState(TreeControl* tree, const TreeState& view, bool reopen)
{
    if (reopen) {
        const QAbstractItemModel* model = tree->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex node = model->index(row, 0);
            tree->setExpanded(node, view.open.contains(node.data(Qt::UserRole).toString()));
        }
    }
    tree->doItemsLayout(); // the scroll range of the new nodes, before the value is set
    // A scroll bar clamps to its range: a saved 40 in a tree that now ends at 25 gives 25.
    tree->verticalScrollBar()->setValue(view.scrolled);
}

} // namespace

void frmTallyboard::Reload()
{
    if (!m_Started || !m_MenuData)
        return;
    // The choice and both views are taken before the reset and the refill discard them.
    const QString chosenUnit = m_Choosing->chosenUnitKey();
    const TreeState units = stateOf(SSUnitTree);
    const TreeState lessons = stateOf(SSLessonTree);
    m_Choosing->reset();
    // The read starts from these members, so they are cleared first, lest the old position pass
    // for one the new file gave.
    m_CurrentUnit = 0;
    m_CurrentUnitKey.clear();
    m_CurrentLessonKey.clear();
    ReadProgressAndFill(chosenUnit);
    if (m_Choosing->chosenUnitKey().isEmpty()) {
        SSLessonTree->Nodes().Clear(); // no unit chosen, as at a start without one
        lblMessage->show();
    }
    restoreState(SSUnitTree, units, false);
    // Open lessons are restored only if the same unit is chosen again; those of another unit say
    // nothing about this one.
    restoreState(SSLessonTree, lessons, !chosenUnit.isEmpty() && m_Choosing->chosenUnitKey() == chosenUnit);
    m_Hover->treesRefilled();
    if (m_Keyboard)
        m_Keyboard->treesRefilled();
}

void frmTallyboard::FillUnitTree(QObject* MenuData, const QString& unitKey)
{
    setMousePointer(MousePointer::Hourglass);
    SSUnitTree->setRedraw(false);
    // The guard also runs when a step below throws, so the tree is never left with redraw off.
    const auto restore = qScopeGuard([this] {
        SSUnitTree->setRedraw(true);
        setMousePointer(MousePointer::Default);
    });
    SSUnitTree->Nodes().Clear();
    describeUnitNodes(MenuData, m_Look, [this](const NodeDescription& node) { addNode(SSUnitTree, node); });

    if (m_CurrentUnit > 0) {
        TreeNode current = SSUnitTree->Nodes().Item(m_CurrentUnitKey);
        current.setExpanded(true);
        // The current unit is chosen only when unitKey cannot be. With unit 3 current and unit 5's
        // key passed and present, unit 3 is opened but only unit 5 is chosen.
        if (unitKey.isEmpty() || !hasNode(SSUnitTree, unitKey))
            m_Choosing->chooseUnit(current);
    }
    if (!unitKey.isEmpty() && hasNode(SSUnitTree, unitKey))
        m_Choosing->chooseUnit(SSUnitTree->Nodes().Item(unitKey));
}

void frmTallyboard::FillLessonTree(QObject* MenuData, qint16 Unit)
{
    setMousePointer(MousePointer::Hourglass);
    SSLessonTree->setRedraw(false);
    const auto restore = qScopeGuard([this] {
        SSLessonTree->setRedraw(true);
        setMousePointer(MousePointer::Default);
    });
    SSLessonTree->Nodes().Clear();
    describeLessonNodes(MenuData, Unit, m_Look, QLocale::system(),
                        [this](const NodeDescription& node) { addNode(SSLessonTree, node); });

    // A position on a lesson or a unit names no lesson to open: the lessons still show.
    if (Unit == m_CurrentUnit && hasNode(SSLessonTree, m_CurrentLessonKey))
        SSLessonTree->Nodes().Item(m_CurrentLessonKey).setExpanded(true);
}

} // namespace tallyboard
