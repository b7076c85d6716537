#pragma once

#include <QAbstractItemModel>
#include <QFont>
#include <QHash>
#include <QString>

#include <functional>

#include <memory>
#include <optional>
#include <vector>

namespace tallyboard {

// A node as the tree control's model holds it: a plain record, kept at one address until the
// nodes are cleared.
struct TreeNodeRecord {
    QString key;
    QString text;
    std::optional<qint32> foreColor; // none: the tree's text colour
    std::optional<qint32> backColor; // none: the tree's background shows
    std::optional<QFont> font;       // none: the tree's font
    // What assistive technology reads beside the name the model's speaker says from the text:
    // what its colours tell, and whether it is the one chosen.
    QString accessibleDescription;
    bool accessibleSelected = false;

    TreeNodeRecord* parent = nullptr;
    int row = 0;
    std::vector<std::unique_ptr<TreeNodeRecord>> children;
};

// The nodes of a tree control in one column. Column 0 of each row answers Qt::DisplayRole (its
// text), Qt::UserRole (its key), Qt::ForegroundRole and Qt::BackgroundRole (a brush, or nothing for
// no colour of its own) and Qt::FontRole (nothing for the tree's font); Qt::AccessibleTextRole and
// Qt::AccessibleDescriptionRole give what assistive technology reads.
//
// While the model holds back (see holdBack), new top-level nodes, with whatever is added under
// them, wait outside the view and join it in one insertion when release() is called.
class TreeModel final : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit TreeModel(QObject* parent);
    ~TreeModel() override;

    // Says a node's text as a learner reads it, given its depth (0 at the top). Names are made only
    // when assistive technology asks, not for every node of every fill.
    using Speaker = std::function<QString(const QString& text, int depth)>;
    void setSpeaker(Speaker speaker) { m_speaker = std::move(speaker); }
    // What the speaker says of the node (without one: its text with the tabs as spaces).
    QString accessibleNameOf(const TreeNodeRecord& node) const;

    void holdBack() { m_holdingBack = true; }
    // The waiting nodes join the view; further nodes join it one by one.
    void release();
    void releaseWaiting() const;
    bool isHoldingBack() const { return m_holdingBack; }

    void clear();
    // Null, and nothing added, when another node has the key.
    TreeNodeRecord* appendTopLevel(const QString& key, const QString& text);
    TreeNodeRecord* appendChild(TreeNodeRecord* parent, const QString& key, const QString& text);
    // The node of a key, or null; nodes with an empty key are not found.
    TreeNodeRecord* find(const QString& key) const { return m_byKey.value(key); }
    // Every node, waiting ones included.
    int nodeCount() const { return m_nodeCount; }

    void setForeColor(TreeNodeRecord* node, qint32 color);
    void setBackColor(TreeNodeRecord* node, std::optional<qint32> color);
    void setFont(TreeNodeRecord* node, const QFont& font);
    void setAccessibleDescription(TreeNodeRecord* node, const QString& description);
    void setAccessibleSelected(TreeNodeRecord* node, bool selected);
    // Counts the clears: a record of an earlier generation is gone.
    quint64 generation() const { return m_generation; }
    // The top-level nodes in the view.
    int shownTopLevelCount() const { return m_shownTopLevel; }
    TreeNodeRecord* shownTopLevel(int row) const { return m_topLevel[std::size_t(row)].get(); }
    bool isShown(const TreeNodeRecord* node) const;

    // The node's index, once it has joined the view (invalid before).
    QModelIndex indexOf(const TreeNodeRecord* node) const;
    static TreeNodeRecord* recordOf(const QModelIndex& index);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Whether the key is free; if so, slot is its entry in the index (null for an empty key), to be
    // given the node before anything else enters the index.
    bool claimKey(const QString& key, TreeNodeRecord**& slot);
    TreeNodeRecord* added(std::unique_ptr<TreeNodeRecord> node, TreeNodeRecord** slot, const QString& key,
                          const QString& text);
    void changed(TreeNodeRecord* node, int role);

    // Rows [0, m_shownTopLevel) are in the view; the rest wait for release().
    std::vector<std::unique_ptr<TreeNodeRecord>> m_topLevel;
    mutable int m_shownTopLevel = 0;
    bool m_holdingBack = false;
    QHash<QString, TreeNodeRecord*> m_byKey;
    int m_nodeCount = 0;
    quint64 m_generation = 0;
    Speaker m_speaker;
};

} // namespace tallyboard
