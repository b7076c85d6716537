#include "TreeControl.h"

#include "AutomationError.h"
#include "platform/ColorValue.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowHandle.h"
#include "TabbedTextDelegate.h"
#include "TabStops.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

namespace tallyboard {

namespace {

constexpr int Column = 0;

TreeControl* treeOf(const QTreeWidgetItem* item)
{
    return static_cast<TreeControl*>(item->treeWidget());
}

[[noreturn]] void throwInvalidKey(const QString& what, const QString& key)
{
    throw AutomationError(AutomationError::InvalidArgument, what.arg(key));
}

} // namespace

// --- TreeNode ---

QString TreeNode::Key() const
{
    return m_item->data(Column, Qt::UserRole).toString();
}

QString TreeNode::Text() const
{
    return m_item->text(Column);
}

qint32 TreeNode::ForeColor() const
{
    const QVariant brush = m_item->data(Column, Qt::ForegroundRole);
    if (brush.isValid())
        return colorValue(brush.value<QBrush>().color());
    return colorValue(treeOf(m_item)->palette().color(QPalette::Text));
}

void TreeNode::setForeColor(qint32 color)
{
    m_item->setData(Column, Qt::ForegroundRole, QBrush(colorFromValue(color)));
}

qint32 TreeNode::BackColor() const
{
    const QVariant brush = m_item->data(Column, Qt::BackgroundRole);
    return brush.isValid() ? colorValue(brush.value<QBrush>().color()) : NoColor;
}

void TreeNode::setBackColor(qint32 color)
{
    // Nothing to take away: spares the view a change to redraw (every new node is given -1).
    if (color == NoColor && !m_item->data(Column, Qt::BackgroundRole).isValid())
        return;
    m_item->setData(Column, Qt::BackgroundRole,
                    color == NoColor ? QVariant() : QVariant(QBrush(colorFromValue(color))));
}

QFont TreeNode::font() const
{
    const QVariant own = m_item->data(Column, Qt::FontRole);
    return own.isValid() ? own.value<QFont>() : treeOf(m_item)->font();
}

bool TreeNode::FontBold() const
{
    return font().bold();
}

void TreeNode::setFontBold(bool bold)
{
    QFont changed = font();
    changed.setBold(bold);
    m_item->setData(Column, Qt::FontRole, changed);
}

qint16 TreeNode::FontSize() const
{
    return qint16(qRound(font().pointSizeF()));
}

void TreeNode::setFontSize(qint16 points)
{
    if (points <= 0)
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("A font size of %1 points is not possible").arg(points));
    QFont changed = font();
    changed.setPointSize(points);
    m_item->setData(Column, Qt::FontRole, changed);
}

bool TreeNode::Expanded() const
{
    return m_item->isExpanded();
}

void TreeNode::setExpanded(bool expanded)
{
    m_item->setExpanded(expanded);
}

bool TreeNode::Selected() const
{
    return m_item->isSelected();
}

void TreeNode::setSelected(bool selected)
{
    m_item->setSelected(selected);
}

// --- TreeNodes ---

void TreeNodes::Clear()
{
    m_byKey.clear();
    m_tree.clear();
}

void TreeNodes::requireNewKey(const QString& Key) const
{
    if (!Key.isEmpty() && m_byKey.contains(Key))
        throwInvalidKey(QStringLiteral("A node with the key \"%1\" exists already"), Key);
}

TreeNode TreeNodes::added(QTreeWidgetItem* item, const QString& Key, const QString& Text)
{
    item->setText(Column, Text);
    item->setData(Column, Qt::UserRole, Key);
    if (!Key.isEmpty())
        m_byKey.insert(Key, item);
    return TreeNode(item);
}

TreeNode TreeNodes::Add(const QString& Key, const QString& Text)
{
    requireNewKey(Key);
    return added(new QTreeWidgetItem(&m_tree), Key, Text); // owned by the tree
}

TreeNode TreeNodes::Add(const QString& Relative, int Relationship, const QString& Key, const QString& Text)
{
    if (Relationship != tvwChild)
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("Relationship %1 is not supported").arg(Relationship));
    QTreeWidgetItem* parent = m_byKey.value(Relative);
    if (!parent)
        throwInvalidKey(QStringLiteral("No node has the key \"%1\""), Relative);
    requireNewKey(Key);
    return added(new QTreeWidgetItem(parent), Key, Text); // owned by its parent node
}

TreeNode TreeNodes::Item(const QString& Key) const
{
    QTreeWidgetItem* item = m_byKey.value(Key);
    if (!item)
        throwInvalidKey(QStringLiteral("No node has the key \"%1\""), Key);
    return TreeNode(item);
}

int TreeNodes::Count() const
{
    int count = 0;
    for (QTreeWidgetItemIterator it(&m_tree); *it; ++it)
        ++count;
    return count;
}

// --- TreeControl ---

TreeControl::TreeControl(QWidget* parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setAnimated(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setItemDelegate(new TabbedTextDelegate(*this)); // owned by the tree
}

TreeControl::~TreeControl() = default;

void TreeControl::setTabStops(const QString& text)
{
    m_tabStops = parseTabStops(text);
    m_tabStopsText = text;
    viewport()->update();
}

void TreeControl::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    viewport()->update();
}

TreeNode TreeControl::HitTest(qint32 x, qint32 y) const
{
    return TreeNode(itemAt(QPoint(x, y)));
}

QList<QRect> TreeControl::textColumns(const TreeNode& node) const
{
    const QModelIndex index = indexFromItem(node.item(), Column);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return static_cast<const TabbedTextDelegate*>(itemDelegate())->columnRects(option, index);
}

WId TreeControl::hWnd()
{
    return hwndOf(this);
}

int TreeControl::tabOrigin() const
{
    return header()->sectionViewportPosition(Column);
}

void TreeControl::pressed(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit MouseDown(mouseButtonCode(event->button()), shiftState(event->modifiers()),
                   float(event->position().x()), float(event->position().y()));
    QTreeWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (const TreeNode node = HitTest(at.x(), at.y()))
        emit NodeClick(node);
}

void TreeControl::mousePressEvent(QMouseEvent* event)
{
    pressed(event);
}

// A second press in quick succession is a press like any other.
void TreeControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    pressed(event);
}

void TreeControl::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    emit MouseUp(mouseButtonCode(event->button()), shiftState(event->modifiers()),
                 float(event->position().x()), float(event->position().y()));
}

void TreeControl::mouseMoveEvent(QMouseEvent* event)
{
    emit MouseMove(mouseButtonCode(event->buttons()), shiftState(event->modifiers()),
                   float(event->position().x()), float(event->position().y()));
    QTreeWidget::mouseMoveEvent(event);
}

void TreeControl::keyPressEvent(QKeyEvent* event)
{
    qint16 keyCode = virtualKeyCode(*event);
    qint16 shift = shiftState(event->modifiers());
    emit KeyDown(keyCode, shift);
    if (keyCode == 0 && shift == 0) {
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void TreeControl::focusOutEvent(QFocusEvent* event)
{
    QTreeWidget::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit LostFocus();
}

void TreeControl::paintEvent(QPaintEvent* event)
{
    if (!m_picture.isNull()) {
        QPainter painter(viewport());
        painter.drawPixmap(0, 0, m_picture);
    }
    QTreeWidget::paintEvent(event);
}

// The picture stays where it is while the nodes scroll, so the scrolled pixels are drawn anew.
void TreeControl::scrollContentsBy(int dx, int dy)
{
    QTreeWidget::scrollContentsBy(dx, dy);
    if (!m_picture.isNull())
        viewport()->update();
}

} // namespace tallyboard
