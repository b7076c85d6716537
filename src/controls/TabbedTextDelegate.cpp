#include "TabbedTextDelegate.h"

#include "TabStops.h"
#include "TreeControl.h"

#include <QApplication>
#include <QPainter>

namespace tallyboard {

namespace {

QStyle* styleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

} // namespace

TabbedTextDelegate::TabbedTextDelegate(TreeControl& tree)
    : QStyledItemDelegate(&tree)
    , m_tree(tree)
{
}

const TabbedTextDelegate::Columns& TabbedTextDelegate::columnsOf(const QStyleOptionViewItem& item,
                                                                const QRect& textRect) const
{
    const int origin = m_tree.tabOrigin();
    QString key = item.text;
    key += u'\n' + item.font.key() + u'\n' + QString::number(textRect.left() - origin) + u'\n' + m_tree.TabStops();
    auto found = m_columns.constFind(key);
    if (found != m_columns.cend())
        return *found;
    // The fonts and texts of two trees' fills: a bound only against texts that never repeat.
    constexpr qsizetype MostKept = 4096;
    if (m_columns.size() >= MostKept)
        m_columns.clear();
    Columns columns;
    columns.pieces = item.text.split(u'\t');
    const QFontMetrics metrics(item.font);
    const QList<int> lefts = tabbedTextColumns(columns.pieces, metrics, textRect.left(), origin, m_tree.tabStopPositions());
    columns.spans.reserve(columns.pieces.size());
    for (qsizetype i = 0; i < columns.pieces.size(); ++i)
        columns.spans.append({lefts.at(i) - textRect.left(), metrics.horizontalAdvance(columns.pieces.at(i))});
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

QList<QRect> TabbedTextDelegate::columnRects(const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QRect textRect = styleOf(item)->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    return rectsOf(columnsOf(item, textRect), textRect);
}

void TabbedTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QRect textRect = styleOf(item)->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    const Columns& columns = columnsOf(item, textRect);
    const QList<QRect> rects = rectsOf(columns, textRect);

    // The window marks nodes with colours of its own; the style's focus frame and hover shading
    // would cover them.
    item.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    item.text.clear();
    styleOf(item)->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    const bool selected = item.state & QStyle::State_Selected;
    painter->save();
    painter->setClipRect(option.rect);
    painter->setFont(item.font);
    painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    for (qsizetype i = 0; i < columns.pieces.size(); ++i)
        painter->drawText(rects.at(i), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, columns.pieces.at(i));
    painter->restore();
}

QSize TabbedTextDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant own = index.data(Qt::FontRole);
    const QFont font = own.isValid() ? qvariant_cast<QFont>(own).resolve(option.font) : option.font;
    const QString key = font.key();
    auto height = m_rowHeights.constFind(key);
    if (height == m_rowHeights.cend()) {
        QStyleOptionViewItem sample = option;
        sample.font = font;
        sample.fontMetrics = QFontMetrics(font);
        sample.text = QStringLiteral("Xg");
        sample.features |= QStyleOptionViewItem::HasDisplay;
        const QSize size =
            styleOf(sample)->sizeFromContents(QStyle::CT_ItemViewItem, &sample, QSize(), sample.widget);
        height = m_rowHeights.insert(key, size.height());
    }
    return QSize(option.rect.width(), *height);
}

} // namespace tallyboard
