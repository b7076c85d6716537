/*
 * Keeps a tree of records and shows it to Qt views as a one-column model whose indexes carry the
 * record's address. Both append methods claim the key, build the record and hand it to added(),
 * which files it under its parent or at the top. Top-level rows from m_shownTopLevel on are
 * hidden: nodes below them are stored without any signal until releaseWaiting() announces those
 * rows together. Setters write to the record at once, and changed() tells the view only about
 * nodes it can already see.
 */
#include "TreeModel.h"

#include "platform/ColorValue.h"

#include <QBrush>

namespace tallyboard {

TreeModel::TreeModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

TreeModel::~TreeModel() = default;

// The depth is the number of parents above the node, so a child of a top-level node has depth 1.
// Without a speaker, tabs become spaces, runs of whitespace shrink to one and the ends are
// trimmed: " 3\t Sums " becomes "3 Sums".
QString TreeModel::accessibleNameOf(const TreeNodeRecord& node) const
{
    if (m_speaker) {
        int depth = 0;
        for (const TreeNodeRecord* above = node.parent; above; above = above->parent)
            ++depth;
        return m_speaker(node.text, depth);
    }
    QString text = node.text;
    return text.replace(u'\t', u' ').simplified();
}

void TreeModel::release()
{
    m_holdingBack = false;
    releaseWaiting();
}

// Const because a question to the view (where a node lies, whether it is open) must first put the
// waiting nodes in; the nodes themselves do not change.
void TreeModel::releaseWaiting() const
{
    // With five top-level nodes of which three are shown, two wait, and rows 3 to 4 are announced
    // below.
    const int waiting = int(m_topLevel.size()) - m_shownTopLevel;
    if (waiting == 0)
        return;
    auto* self = const_cast<TreeModel*>(this);
    self->beginInsertRows({}, m_shownTopLevel, int(m_topLevel.size()) - 1);
    // The count must rise between the begin and end calls, because rowCount() and index() answer
    // from it. Children of the new rows need no signal of their own; the view finds them when it
    // asks for them.
    m_shownTopLevel = int(m_topLevel.size());
    self->endInsertRows();
}

void TreeModel::clear()
{
    // Frees every record, so all pointers and indexes handed out earlier are dead afterwards.
    // Holding back is not ended here: a fill that follows waits again if the model was holding
    // back.
    beginResetModel();
    // Room for as many keys again: the next fill is likely as large, and would grow the index anew.
    const qsizetype keys = m_byKey.size();
    m_byKey.clear();
    m_byKey.reserve(keys);
    m_topLevel.clear();
    m_shownTopLevel = 0;
    m_nodeCount = 0;
    ++m_generation;
    endResetModel();
}

bool TreeModel::claimKey(const QString& key, TreeNodeRecord**& slot)
{
    slot = nullptr;
    if (key.isEmpty())
        return true;
    // A new key gets a null entry, which counts as free. The slot points into the hash, where
    // another insertion may move the entries, so added() must fill it first.
    TreeNodeRecord*& place = m_byKey[key]; // one lookup for the check and the entry
    if (place)
        return false;
    slot = &place;
    return true;
}

// Expects parent and row to be set already. The vectors own the records through pointers, so their
// growth moves those pointers and leaves the records where they are.
TreeNodeRecord* TreeModel::added(std::unique_ptr<TreeNodeRecord> node, TreeNodeRecord** slot, const QString& key,
                                 const QString& text)
{
    node->key = key;
    node->text = text;
    if (slot)
        *slot = node.get();
    ++m_nodeCount;
    TreeNodeRecord* record = node.get();
    if (record->parent)
        record->parent->children.push_back(std::move(node));
    else
        m_topLevel.push_back(std::move(node));
    return record;
}

TreeNodeRecord* TreeModel::appendTopLevel(const QString& key, const QString& text)
{
    // The row announced further down must come directly after the shown ones, so nothing may still
    // be waiting.
    if (!m_holdingBack)
        releaseWaiting();
    TreeNodeRecord** slot = nullptr;
    if (!claimKey(key, slot))
        return nullptr;
    auto node = std::make_unique<TreeNodeRecord>();
    node->row = int(m_topLevel.size());
    if (m_holdingBack)
        return added(std::move(node), slot, key, text);
    beginInsertRows({}, node->row, node->row);
    TreeNodeRecord* record = added(std::move(node), slot, key, text);
    m_shownTopLevel = int(m_topLevel.size());
    endInsertRows();
    return record;
}

TreeNodeRecord* TreeModel::appendChild(TreeNodeRecord* parent, const QString& key, const QString& text)
{
    TreeNodeRecord** slot = nullptr;
    if (!claimKey(key, slot))
        return nullptr;
    auto node = std::make_unique<TreeNodeRecord>();
    node->parent = parent;
    node->row = int(parent->children.size());
    // Under a hidden parent nothing is announced. Its index would be invalid, which Qt takes for
    // the root, and the view would expect a new top-level row.
    if (!isShown(parent))
        return added(std::move(node), slot, key, text);
    beginInsertRows(indexOf(parent), node->row, node->row);
    TreeNodeRecord* record = added(std::move(node), slot, key, text);
    endInsertRows();
    return record;
}

// Only the top-level ancestor decides. With three rows shown, any node under top-level row 4 is
// hidden, whatever its own row is.
bool TreeModel::isShown(const TreeNodeRecord* node) const
{
    while (node->parent)
        node = node->parent;
    return node->row < m_shownTopLevel;
}

void TreeModel::changed(TreeNodeRecord* node, int role)
{
    if (!isShown(node))
        return;
    const QModelIndex at = indexOf(node);
    emit dataChanged(at, at, {role});
}

void TreeModel::setForeColor(TreeNodeRecord* node, qint32 color)
{
    if (node->foreColor == color)
        return;
    node->foreColor = color;
    changed(node, Qt::ForegroundRole);
}

void TreeModel::setBackColor(TreeNodeRecord* node, std::optional<qint32> color)
{
    // An empty optional equals only another empty one, so passing none to a coloured node removes
    // the colour and is reported as a change.
    if (node->backColor == color)
        return;
    node->backColor = color;
    changed(node, Qt::BackgroundRole);
}

void TreeModel::setFont(TreeNodeRecord* node, const QFont& font)
{
    // Font equality leaves out the resolve mask, which records the attributes that were set
    // explicitly. Two equal fonts can therefore still inherit differently from the view's font,
    // and both checks are needed.
    if (node->font && *node->font == font && node->font->resolveMask() == font.resolveMask())
        return;
    node->font = font;
    changed(node, Qt::FontRole);
}

void TreeModel::setAccessibleDescription(TreeNodeRecord* node, const QString& description)
{
    node->accessibleDescription = description;
    changed(node, Qt::AccessibleDescriptionRole);
}

void TreeModel::setAccessibleSelected(TreeNodeRecord* node, bool selected)
{
    node->accessibleSelected = selected;
}

QModelIndex TreeModel::indexOf(const TreeNodeRecord* node) const
{
    if (!node || !isShown(node))
        return {};
    return createIndex(node->row, 0, const_cast<TreeNodeRecord*>(node));
}

TreeNodeRecord* TreeModel::recordOf(const QModelIndex& index)
{
    return index.isValid() ? static_cast<TreeNodeRecord*>(index.internalPointer()) : nullptr;
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // The test for negative rows protects the top-level branch: -1 would pass the upper bound
    // there and become a huge vector position.
    if (column != 0 || row < 0)
        return {};
    if (const TreeNodeRecord* above = recordOf(parent)) {
        if (std::size_t(row) >= above->children.size())
            return {};
        return createIndex(row, 0, above->children[std::size_t(row)].get());
    }
    if (row >= m_shownTopLevel)
        return {};
    return createIndex(row, 0, m_topLevel[std::size_t(row)].get());
}

QModelIndex TreeModel::parent(const QModelIndex& child) const
{
    const TreeNodeRecord* node = recordOf(child);
    if (!node || !node->parent)
        return {};
    // The row is the parent's place among its own siblings, not the child's row.
    return createIndex(node->parent->row, 0, node->parent);
}

int TreeModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children. The invalid root index has column -1 and so passes on to the
    // top-level count.
    if (parent.column() > 0)
        return 0;
    if (const TreeNodeRecord* above = recordOf(parent))
        return int(above->children.size());
    return m_shownTopLevel;
}

int TreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool TreeModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant TreeModel::data(const QModelIndex& index, int role) const
{
    const TreeNodeRecord* node = recordOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return node->text;
    case Qt::UserRole:
        return node->key;
    case Qt::ForegroundRole:
        return node->foreColor ? QVariant(QBrush(colorFromValue(*node->foreColor))) : QVariant();
    case Qt::BackgroundRole:
        return node->backColor ? QVariant(QBrush(colorFromValue(*node->backColor))) : QVariant();
    case Qt::FontRole:
        return node->font ? QVariant(*node->font) : QVariant();
    case Qt::AccessibleTextRole:
        return accessibleNameOf(*node);
    case Qt::AccessibleDescriptionRole:
        return node->accessibleDescription;
    default:
        return {};
    }
}

Qt::ItemFlags TreeModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace tallyboard
