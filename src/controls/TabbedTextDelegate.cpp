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

QList<QRect> TabbedTextDelegate::columnRects(const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QStringList pieces = item.text.split(u'\t');
    const QRect textRect = styleOf(item)->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    const QFontMetrics metrics(item.font);
    const QList<int> columns =
        tabbedTextColumns(pieces, metrics, textRect.left(), m_tree.tabOrigin(), m_tree.tabStopPositions());

    QList<QRect> rects;
    rects.reserve(pieces.size());
    for (qsizetype i = 0; i < pieces.size(); ++i)
        rects.append(
            QRect(columns.at(i), textRect.top(), metrics.horizontalAdvance(pieces.at(i)), textRect.height()));
    return rects;
}

void TabbedTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QStringList pieces = item.text.split(u'\t');
    const QList<QRect> rects = columnRects(option, index);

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
    for (qsizetype i = 0; i < pieces.size(); ++i)
        painter->drawText(rects.at(i), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, pieces.at(i));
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
