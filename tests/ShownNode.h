#pragma once

// A node of a tool's tree as a host sees it: a row of the view's model, read through its roles.
#include <QBrush>
#include <QFont>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QTreeView>

namespace tallyboard::testing {

class ShownNode {
public:
    ShownNode() = default;
    ShownNode(QTreeView* tree, const QModelIndex& index)
        : m_tree(tree)
        , m_index(index)
    {
    }

    // False for no node, and for a node that has left the view (its tree was refilled).
    explicit operator bool() const { return m_index.isValid(); }
    bool operator==(const ShownNode& other) const { return m_index == other.m_index; }

    QModelIndex index() const { return m_index; }
    QVariant data(int role) const { return m_index.data(role); }
    QString text() const { return data(Qt::DisplayRole).toString(); }
    QString key() const { return data(Qt::UserRole).toString(); }
    QBrush foreground() const { return data(Qt::ForegroundRole).value<QBrush>(); }
    QFont font() const
    {
        const QVariant own = data(Qt::FontRole);
        return own.isValid() ? own.value<QFont>() : m_tree->font();
    }
    bool isExpanded() const { return m_tree->isExpanded(m_index); }
    bool isSelected() const { return m_tree->selectionModel()->isSelected(m_index); }
    int childCount() const { return m_tree->model()->rowCount(m_index); }
    ShownNode child(int row) const { return ShownNode(m_tree, m_tree->model()->index(row, 0, m_index)); }
    // The row in the tree's viewport.
    QRect rect() const { return m_tree->visualRect(m_index); }

private:
    QTreeView* m_tree = nullptr;
    QPersistentModelIndex m_index;
};

inline int topLevelCount(const QTreeView* tree)
{
    return tree->model()->rowCount();
}

inline ShownNode topLevelNode(QTreeView* tree, int row)
{
    return ShownNode(tree, tree->model()->index(row, 0));
}

// Every node in tree order, parents before their children.
template <typename Visit> void forEachShownNode(QTreeView* tree, const Visit& visit, const QModelIndex& parent = {})
{
    const QAbstractItemModel* model = tree->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex child = model->index(row, 0, parent);
        visit(ShownNode(tree, child));
        forEachShownNode(tree, visit, child);
    }
}

// The node with a key at any depth, or none.
inline ShownNode findShownNode(QTreeView* tree, const QString& key)
{
    ShownNode found;
    forEachShownNode(tree, [&](const ShownNode& node) {
        if (!found && node.key() == key)
            found = node;
    });
    return found;
}

} // namespace tallyboard::testing
