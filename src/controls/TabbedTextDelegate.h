#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QStaticText>
#include <QStringList>
#include <QStyledItemDelegate>

namespace tallyboard {

class TreeControl;

// Draws a node as the style draws an item (background, selection mark), then its text in
// columns at the tree's tab stops.
class TabbedTextDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit TabbedTextDelegate(TreeControl& tree);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // A node is one line of text, so its row's height depends on its font alone: measured once per
    // font, which keeps a colour change (the hover highlight) from laying the row's text out again.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The rectangle of each tab-separated piece of the text, for an item drawn in option.rect.
    QList<QRect> columnRects(const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    // A text's pieces, each shaped once, and where each lies across its row: its left edge from the
    // text area's left edge, and its width.
    struct Columns {
        QList<QStaticText> pieces;
        QList<QPair<int, int>> spans;
        int height = 0; // of a line of the font
    };
    // Laid out once for each text, font, place of the text area and set of tab stops, and kept:
    // painting a tree would otherwise shape and measure every row's text on every paint.
    const Columns& columnsOf(const QStyleOptionViewItem& item, const QRect& textRect) const;
    // Where the style puts an item's text. It depends on the item's place and features, not on the
    // text, which the style would lay out only to throw the layout away.
    QRect textRectOf(const QStyleOptionViewItem& item) const;
    // The tree's own style when it has one, else the widget's.
    QStyle* styleOf(const QStyleOptionViewItem& option) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QList<QRect> rectsOf(const Columns& columns, const QRect& textRect) const;

    TreeControl& m_tree;
    mutable QHash<QString, int> m_rowHeights; // by QFont::key()
    mutable QHash<QString, Columns> m_columns;  // by text, font key, text area and tab stops
};

} // namespace tallyboard
