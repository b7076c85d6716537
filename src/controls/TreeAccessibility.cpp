/*
 * Presents the tree to assistive technology. QAccessible asks treeAccessibleFactory for the tree's
 * interface, which makes those of headings and nodes on first request and registers them; it keeps
 * their ids, while QAccessible owns the objects. A node's interface points straight at the model's
 * record, so it compares the model's generation with the one it was made in before following that
 * pointer. tellAccessibleFocus uses the same interfaces to announce a focus move.
 */
#include "TreeAccessibility.h"

#include "TreeControl.h"
#include "TreeModel.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QScrollBar>
#include <QWindow>

namespace tallyboard {

namespace {

class NodeAccessible;

// A heading over a column of the node texts.
class HeadingAccessible : public QAccessibleInterface {
public:
    HeadingAccessible(QAccessibleInterface* tree, QString text, int column)
        : m_tree(tree)
        , m_text(std::move(text))
        , m_column(column)
    {
    }
    bool isValid() const override { return true; }
    // With no object and an empty rectangle, a heading is known to clients by its name, its role
    // and its place among the tree's children.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_tree->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return m_tree; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? m_text : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override { return {}; }
    int column() const { return m_column; }

private:
    // A plain pointer, which holds because the tree's interface removes its headings in its
    // destructor.
    QAccessibleInterface* m_tree;
    QString m_text;
    int m_column;
};

// The tree, whose children are the headings over its columns, then its top-level nodes. It keeps an interface for each node a client
// has asked for, and lets them go when the nodes are cleared.
class TreeAccessible : public QAccessibleWidget {
public:
    explicit TreeAccessible(TreeControl* tree)
        : QAccessibleWidget(tree, QAccessible::Tree)
    {
    }
    ~TreeAccessible() override
    {
        // The children point back to this interface, so they are deleted before it goes.
        forgetNodes();
        forgetHeadings();
    }

    // The cast holds because treeAccessibleFactory makes this class for a TreeControl alone.
    TreeControl* tree() const { return static_cast<TreeControl*>(widget()); }
    TreeModel& model() const { return tree()->treeModel(); }

    // The interface of a node of the current generation.
    QAccessibleInterface* nodeInterface(TreeNodeRecord* node);
    QAccessibleInterface* parentOf(const TreeNodeRecord* node);

    int headingCount() const { return int(tree()->columnHeadings().size()); }
    int childCount() const override { return headingCount() + model().shownTopLevelCount(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Asking for a child may create its interface and record the id, which a const query
        // cannot do by itself.
        auto* self = const_cast<TreeAccessible*>(this);
        // With 2 headings and 5 shown top-level nodes there are 7 children: indices 0 and 1 are
        // headings, and index 4 is the top-level node at position 2.
        if (index < headingCount())
            return self->headingInterface(index);
        return self->nodeInterface(model().shownTopLevel(index - headingCount()));
    }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override
    {
        const TreeNode mark = tree()->focusMark();
        // A focus mark alone is not enough: without the keyboard focus in the tree, no child
        // counts as focused.
        if (!tree()->hasFocus() || !mark)
            return nullptr;
        return const_cast<TreeAccessible*>(this)->nodeInterface(TreeControl::recordOf(mark));
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Clients give screen coordinates, while HitTest is asked in the viewport's.
        const QPoint at = tree()->viewport()->mapFromGlobal(QPoint(x, y));
        const TreeNode node = tree()->HitTest(at.x(), at.y());
        if (!node)
            return nullptr;
        // The child of the tree the point lies in: the top-level node above a node under it.
        TreeNodeRecord* record = tree()->recordOf(node);
        while (record->parent)
            record = record->parent;
        return const_cast<TreeAccessible*>(this)->nodeInterface(record);
    }

private:
    QAccessibleInterface* headingInterface(int column)
    {
        // The texts themselves are compared, so any change of heading drops the old interfaces
        // before new ones are made.
        if (m_headings != tree()->columnHeadings()) {
            forgetHeadings();
            m_headings = tree()->columnHeadings();
        }
        // Fills the gap up to the column asked for, so that a position in m_headingIds is the
        // column number: a first request for column 2 registers 0, 1 and 2. The column must be
        // below the heading count, as child() ensures.
        while (m_headingIds.size() <= column) {
            const int next = int(m_headingIds.size());
            m_headingIds.append(QAccessible::registerAccessibleInterface(
                new HeadingAccessible(this, m_headings.at(next), next))); // owned by QAccessible's cache
        }
        return QAccessible::accessibleInterface(m_headingIds.at(column));
    }
    void forgetHeadings()
    {
        for (const QAccessible::Id id : std::as_const(m_headingIds))
            QAccessible::deleteAccessibleInterface(id);
        m_headingIds.clear();
    }
    void forgetNodes()
    {
        // Works from the ids and never follows the record pointers used as keys, since those
        // records may already be gone.
        for (const QAccessible::Id id : std::as_const(m_ids))
            QAccessible::deleteAccessibleInterface(id);
        m_ids.clear();
    }

    QHash<const TreeNodeRecord*, QAccessible::Id> m_ids;
    // The model generation the entries of m_ids belong to.
    quint64 m_generation = 0;
    QStringList m_headings;
    QList<QAccessible::Id> m_headingIds;
};

// Reads the record afresh for each question and keeps no copy of its text or state. Once the
// model's generation has moved on, it reports itself invalid and answers with empty results.
class NodeAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    NodeAccessible(TreeAccessible& tree, TreeNodeRecord* node)
        : m_tree(&tree)
        , m_view(tree.tree())
        , m_node(node)
        , m_generation(tree.model().generation())
    {
    }

    // The view is tested first because the model is reached through it; the QPointer turns null
    // when the widget is destroyed.
    bool isValid() const override { return m_view && m_view->treeModel().generation() == m_generation; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Looks at direct children only, creating interfaces as it goes. A child out of view has
        // an empty rectangle, which contains no point.
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* item = child(i); item && item->rect().contains(x, y))
                return item;
        return nullptr;
    }
    QAccessibleInterface* parent() const override { return isValid() ? m_tree->parentOf(m_node) : nullptr; }
    QAccessibleInterface* child(int index) const override
    {
        if (!isValid() || index < 0 || index >= childCount())
            return nullptr;
        return m_tree->nodeInterface(m_node->children[std::size_t(index)].get());
    }
    int childCount() const override { return isValid() ? int(m_node->children.size()) : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* node = dynamic_cast<const NodeAccessible*>(child);
        // Validity comes before the look at the other node's record, which may not be followed
        // after its generation has ended.
        return node && node->isValid() && node->m_node->parent == m_node ? node->m_node->row : -1;
    }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return m_view->treeModel().accessibleNameOf(*m_node);
        if (t == QAccessible::Description)
            return m_node->accessibleDescription;
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isShownInView())
            return {};
        // Cut to the visible part before the change to screen coordinates: a row 20 high that
        // starts 8 pixels above the viewport is reported as 12 high at its top edge.
        const QRect row = m_view->visualRect(index()).intersected(m_view->viewport()->rect());
        return QRect(m_view->viewport()->mapToGlobal(row.topLeft()), row.size());
    }
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.selected = m_node->accessibleSelected;
        state.focusable = true;
        state.focused = m_view->hasFocus() && TreeControl::recordOf(m_view->focusMark()) == m_node;
        // A node without children is reported as neither expanded nor collapsed, so a client does
        // not offer to open it.
        if (!m_node->children.empty()) {
            state.expandable = true;
            const bool open = m_view->isExpanded(index());
            state.expanded = open;
            state.collapsed = !open;
        }
        // Covers a node under a closed parent as well as one scrolled out of the viewport, since
        // isShownInView tests both.
        if (!isShownInView()) {
            state.invisible = true;
            state.offscreen = true;
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast is needed because the action interface is the second base: a plain this turned
        // into void* would point at the first base, and the caller would read it as the wrong
        // type.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    // Pressing and toggling a node are both a learner's click on it, with every check a click has.
    QStringList actionNames() const override
    {
        return isValid() ? QStringList{pressAction(), toggleAction()} : QStringList();
    }
    void doAction(const QString& name) override
    {
        // A client may hold this interface after the nodes are cleared, so a late request is
        // dropped, as is an unknown action name.
        if (isValid() && (name == pressAction() || name == toggleAction()))
            m_view->clickAsLearner(TreeNode(m_node, m_view));
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    const TreeNodeRecord* record() const { return m_node; }

private:
    QModelIndex index() const { return m_view->treeModel().indexOf(m_node); }
    // In the view and not under a closed parent; it may still be scrolled out of sight.
    bool isShownInView() const
    {
        if (!isValid() || !m_view->treeModel().isShown(m_node))
            return false;
        // One closed ancestor hides the node, even when its direct parent is open.
        for (const TreeNodeRecord* above = m_node->parent; above; above = above->parent)
            if (!m_view->isExpanded(m_view->treeModel().indexOf(above)))
                return false;
        return m_view->viewport()->rect().intersects(m_view->visualRect(index()));
    }

    TreeAccessible* m_tree; // owns this interface's registration
    QPointer<TreeControl> m_view;
    // May be followed only while isValid() is true.
    TreeNodeRecord* m_node;
    quint64 m_generation;
};

QAccessibleInterface* TreeAccessible::nodeInterface(TreeNodeRecord* node)
{
    // Must come before the lookup: a new record can lie at the address of a deleted one, and the
    // old id would then answer for the wrong node.
    if (m_generation != model().generation()) {
        forgetNodes();
        m_generation = model().generation();
    }
    if (const auto found = m_ids.constFind(node); found != m_ids.cend())
        return QAccessible::accessibleInterface(*found);
    auto* created = new NodeAccessible(*this, node); // owned by QAccessible's cache
    // Later requests find this id and get the same object, so a node has one interface within a
    // generation.
    m_ids.insert(node, QAccessible::registerAccessibleInterface(created));
    return created;
}

QAccessibleInterface* TreeAccessible::parentOf(const TreeNodeRecord* node)
{
    // The record is followed here, so it must be of the current generation; a top-level node has
    // the tree itself as its parent.
    return node->parent ? nodeInterface(node->parent) : static_cast<QAccessibleInterface*>(this);
}

int TreeAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // The reverse of child(): with 2 headings, the top-level node in row 2 gives 4. A node deeper
    // in the tree gives -1, because its parent is another node.
    if (const auto* heading = dynamic_cast<const HeadingAccessible*>(child))
        return heading->parent() == this ? heading->column() : -1;
    const auto* node = dynamic_cast<const NodeAccessible*>(child);
    return node && node->isValid() && !node->record()->parent ? headingCount() + node->record()->row : -1;
}

} // namespace

void tellAccessibleFocus(TreeControl* tree, TreeNodeRecord* node)
{
    // Without a client listening, this avoids building interfaces at each focus move.
    if (!QAccessible::isActive())
        return;
    // The query may give null or an interface of another class, for instance when this factory is
    // not installed; the event is then left out.
    auto* treeInterface = dynamic_cast<TreeAccessible*>(QAccessible::queryAccessibleInterface(tree));
    if (!treeInterface)
        return;
    // The node must not be null and must belong to the current generation, since its interface
    // reads the record when a client asks about it.
    QAccessibleEvent focus(treeInterface->nodeInterface(node), QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

QAccessibleInterface* treeAccessibleFactory(const QString&, QObject* object)
{
    if (auto* tree = qobject_cast<TreeControl*>(object))
        return new TreeAccessible(tree);
    // Null tells QAccessible that this factory does not serve the object, so it can try others.
    return nullptr;
}

} // namespace tallyboard
