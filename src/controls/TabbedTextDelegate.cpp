/*
 * Paints a tree row in two passes: the style draws the item with its text removed, then the text's
 * pieces go on top at their tab columns. For this, initStyleOption settles the font and palette,
 * textRectOf finds the text area and columnsOf supplies the laid-out pieces from a cache.
 * columnRects takes the same path, so its rectangles match what is painted. Row heights come from
 * a separate cache.
 */
#include "TabbedTextDelegate.h"

#include "TabStops.h"
#include "TreeControl.h"

#include <QApplication>
#include <QPainter>

namespace tallyboard {

namespace {

QStyle* widgetStyleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

} // namespace

QStyle* TabbedTextDelegate::styleOf(const QStyleOptionViewItem& option) const
{
    QStyle* own = m_tree.ownStyle();
    return own ? own : widgetStyleOf(option);
}

// The node's own font completes the tree's own, and its colours go into the tree's own palette:
// nothing comes from the widget, whose font and palette a host's style sheet may have replaced.
void TabbedTextDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!m_tree.ownStyle())
        return;
    const QVariant own = index.data(Qt::FontRole);
    option->font = own.isValid() ? qvariant_cast<QFont>(own).resolve(m_tree.ownFont()) : m_tree.ownFont();
    option->fontMetrics = QFontMetrics(option->font);
    // Saved before the palette is replaced: the base has already put the node's foreground brush
    // into it, and that brush goes back below if the node has one.
    const QBrush text = option->palette.brush(QPalette::Text);
    option->palette = m_tree.ownPalette();
    if (index.data(Qt::ForegroundRole).isValid())
        option->palette.setBrush(QPalette::Text, text);
}

TabbedTextDelegate::TabbedTextDelegate(TreeControl& tree)
    : QStyledItemDelegate(&tree)
    , m_tree(tree)
{
}

const TabbedTextDelegate::Columns& TabbedTextDelegate::columnsOf(const QStyleOptionViewItem& item,
                                                                const QRect& textRect) const
{
    // The left edge enters the key as its distance from the tab origin, so rows shifted together
    // with the origin share an entry: left 120 with origin 100 and left 70 with origin 50 both
    // give 20.
    const int origin = m_tree.tabOrigin();
    QString key = item.text;
    key += u'\n' + item.font.key() + u'\n' + QString::number(textRect.left() - origin) + u'\n' +
           QString::number(textRect.width()) + u'\n' + m_tree.TabStops();
    auto found = m_columns.constFind(key);
    if (found != m_columns.cend())
        return *found;
    // The fonts and texts of two trees' fills: a bound only against texts that never repeat.
    constexpr qsizetype MostKept = 4096;
    // Clearing, like inserting, can end references returned earlier, so a caller must finish with
    // one result before asking for another.
    if (m_columns.size() >= MostKept)
        m_columns.clear();
    const QStringList pieces = item.text.split(u'\t');
    const QFontMetrics metrics(item.font);
    // The end is left plus width because QRect::right() lies one pixel short of it: left 10 and
    // width 100 end at 110, where right() gives 109.
    const QList<int> lefts = tabbedTextColumns(pieces, metrics, textRect.left(), textRect.left() + textRect.width(),
                                               origin, m_tree.tabStopPositions());
    Columns columns;
    columns.height = metrics.height();
    columns.pieces.reserve(pieces.size());
    columns.spans.reserve(pieces.size());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QStaticText piece(pieces.at(i));
        piece.setTextFormat(Qt::PlainText);
        piece.setPerformanceHint(QStaticText::AggressiveCaching);
        // Laid out now for item.font. The painter must have that same font when drawing, or
        // QStaticText would do the layout again.
        piece.prepare(QTransform(), item.font);
        columns.pieces.append(std::move(piece));
        // Kept relative to the text area, so that an entry fits wherever its key matches: a column
        // at 180 in an area starting at 120 is stored as 60, and lands at 130 in an area starting
        // at 70.
        columns.spans.append({lefts.at(i) - textRect.left(), metrics.horizontalAdvance(pieces.at(i))});
    }
    return *m_columns.insert(key, std::move(columns));
}

QList<QRect> TabbedTextDelegate::rectsOf(const Columns& columns, const QRect& textRect) const
{
    QList<QRect> rects;
    rects.reserve(columns.spans.size());
    for (const auto& [left, width] : columns.spans)
        rects.append(QRect(textRect.left() + left, textRect.top(), width, textRect.height()));
    return rects;
}

QRect TabbedTextDelegate::textRectOf(const QStyleOptionViewItem& item) const
{
    QStyleOptionViewItem placeOnly = item;
    placeOnly.text.clear();
    return styleOf(item)->subElementRect(QStyle::SE_ItemViewItemText, &placeOnly, item.widget);
}

QList<QRect> TabbedTextDelegate::columnRects(const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QRect textRect = textRectOf(item);
    return rectsOf(columnsOf(item, textRect), textRect);
}

void TabbedTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QRect textRect = textRectOf(item);
    const Columns& columns = columnsOf(item, textRect);

    // The window marks nodes with colours of its own; the style's focus frame and hover shading
    // would cover them.
    item.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    // The columns are already laid out, so the text can go; left in, the style would draw it as
    // well, underneath them.
    item.text.clear();
    styleOf(item)->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    const bool selected = item.state & QStyle::State_Selected;
    painter->save();
    // Pieces are not shortened to fit, so one that is too long is cut at the row's edge instead of
    // running outside it.
    painter->setClipRect(option.rect);
    painter->setFont(item.font);
    painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // Where a single line of text centred in the text area starts, as QPainter::drawText puts it.
    const int top = textRect.top() + (textRect.height() - columns.height) / 2;
    // drawStaticText takes the text's top left corner, not its baseline. In an area at top 40 and
    // 24 high, a font 16 high starts at 44.
    for (qsizetype i = 0; i < columns.pieces.size(); ++i)
        painter->drawStaticText(textRect.left() + columns.spans.at(i).first, top, columns.pieces.at(i));
    painter->restore();
}

QSize TabbedTextDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Works out the font as initStyleOption does but without calling it, so that the node's text
    // need not be fetched.
    const QVariant own = index.data(Qt::FontRole);
    const QFont base = m_tree.ownStyle() ? m_tree.ownFont() : option.font;
    const QFont font = own.isValid() ? qvariant_cast<QFont>(own).resolve(base) : base;
    const QString key = font.key();
    auto height = m_rowHeights.constFind(key);
    if (height == m_rowHeights.cend()) {
        QStyleOptionViewItem sample = option;
        sample.font = font;
        sample.fontMetrics = QFontMetrics(font);
        sample.text = QStringLiteral("Xg");
        // The option has not been filled from the node, and the style counts a line of text in the
        // height only when this flag is set.
        sample.features |= QStyleOptionViewItem::HasDisplay;
        const QSize size =
            styleOf(sample)->sizeFromContents(QStyle::CT_ItemViewItem, &sample, QSize(), sample.widget);
        height = m_rowHeights.insert(key, size.height());
    }
    // The width is the one offered, not a measure of the text; a long text does not widen the row.
    return QSize(option.rect.width(), *height);
}

} // namespace tallyboard
