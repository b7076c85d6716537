#pragma once

#include <QStyledItemDelegate>

namespace tallyboard {

class TreeControl;

// Draws a node as the style draws an item (background, selection mark, focus), then its text in
// columns at the tree's tab stops.
class TabbedTextDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit TabbedTextDelegate(TreeControl& tree);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The rectangle of each tab-separated piece of the text, for an item drawn in option.rect.
    QList<QRect> columnRects(const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    TreeControl& m_tree;
};

} // namespace tallyboard
