#include "TreeControl.h"

#include "platform/ColorValue.h"
#include "platform/Conversions.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowHandle.h"
#include "TabbedTextDelegate.h"
#include "TabStops.h"

#include <tallyboard/AutomationError.h>

#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

namespace tallyboard {

namespace {

constexpr int Column = 0;

[[noreturn]] void throwInvalidKey(const QString& what, const QString& key)
{
    throw AutomationError(AutomationError::InvalidArgument, what.arg(key));
}

} // namespace

// --- TreeNode ---

TreeControl& TreeNode::tree() const
{
    return m_tree ? *m_tree : *static_cast<TreeControl*>(m_item->treeWidget());
}

QTreeWidgetItem* TreeNode::shownItem() const
{
    if (m_tree)
        m_tree->Nodes().insertWaiting();
    return m_item;
}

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
    return colorValue(tree().palette().color(QPalette::Text));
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
    return own.isValid() ? own.value<QFont>() : tree().font();
}

bool TreeNode::FontBold() const
{
    return font().bold();
}

void TreeNode::setFontBold(bool bold)
{
    m_item->setData(Column, Qt::FontRole, tree().changedFont(font(), TreeControl::FontChange::Bold, bold));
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
    m_item->setData(Column, Qt::FontRole,
                    tree().changedFont(font(), TreeControl::FontChange::PointSize, points));
}

bool TreeNode::Expanded() const
{
    return shownItem()->isExpanded();
}

void TreeNode::setExpanded(bool expanded)
{
    shownItem()->setExpanded(expanded);
}

bool TreeNode::Selected() const
{
    return shownItem()->isSelected();
}

void TreeNode::setSelected(bool selected)
{
    shownItem()->setSelected(selected);
}

// --- TreeNodes ---

void TreeNodes::Clear()
{
    m_byKey.clear();
    m_waiting.clear();
    m_tree.clear();
}

void TreeNodes::insertWaiting() const
{
    if (m_waiting.empty())
        return;
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(m_waiting.size()));
    for (auto& item : m_waiting)
        items.append(item.release()); // owned by the tree from here on
    m_waiting.clear();
    m_tree.addTopLevelItems(items);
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
    return TreeNode(item, &m_tree);
}

TreeNode TreeNodes::Add(const QString& Key, const QString& Text)
{
    requireNewKey(Key);
    if (m_tree.Redraw()) {
        insertWaiting();
        return added(new QTreeWidgetItem(&m_tree), Key, Text); // owned by the tree
    }
    m_waiting.push_back(std::make_unique<QTreeWidgetItem>());
    return added(m_waiting.back().get(), Key, Text);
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
    return TreeNode(item, &m_tree);
}

int TreeNodes::Count() const
{
    insertWaiting();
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

void TreeControl::setRedraw(bool redraw)
{
    if (redraw)
        m_nodes.insertWaiting();
    setUpdatesEnabled(redraw);
    // Scroll bars and the stretched column as the new nodes need them, now: left to the next
    // change, a scroll bar that goes then moves the rows under the pointer.
    if (redraw)
        updateGeometries();
}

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
    m_nodes.insertWaiting();
    // Qt finds rows scrolled out of view too; a point the tree does not show has no node.
    const QPoint point(x, y);
    if (!viewport()->rect().contains(point))
        return TreeNode();
    return TreeNode(itemAt(point));
}

QList<QRect> TreeControl::textColumns(const TreeNode& node) const
{
    m_nodes.insertWaiting();
    const QModelIndex index = indexFromItem(node.item(), Column);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return static_cast<const TabbedTextDelegate*>(itemDelegate())->columnRects(option, index);
}

QFont TreeControl::changedFont(const QFont& from, FontChange change, int value)
{
    for (const KnownFont& known : m_knownFonts)
        if (known.change == change && known.value == value && known.from == from &&
            known.from.resolveMask() == from.resolveMask())
            return known.to;
    QFont to = from;
    if (change == FontChange::Bold)
        to.setBold(value != 0);
    else
        to.setPointSize(value);
    constexpr std::size_t remembered = 8;
    if (m_knownFonts.size() == remembered)
        m_knownFonts.erase(m_knownFonts.begin());
    m_knownFonts.push_back({from, change, value, to});
    return to;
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
    if (event->button() != Qt::LeftButton) {
        // Only the left button marks a node; the others just take the focus, as any click does.
        if (focusPolicy() & Qt::ClickFocus)
            setFocus(Qt::MouseFocusReason);
        return;
    }
    QTreeWidget::mousePressEvent(event);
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

// The window system the tool was made for sends a move whenever the pointer comes onto a window;
// Qt sends only an enter when the pointer comes back to the pixel it left from.
bool TreeControl::viewportEvent(QEvent* event)
{
    if (const auto* enter = dynamic_cast<const QEnterEvent*>(event); enter && event->type() == QEvent::Enter)
        emit MouseMove(mouseButtonCode(QGuiApplication::mouseButtons()),
                       shiftState(QGuiApplication::keyboardModifiers()), float(enter->position().x()),
                       float(enter->position().y()));
    return QTreeWidget::viewportEvent(event);
}

// A press marks the node; moving with the button held (a drag, or a hand's jitter) marks none.
QItemSelectionModel::SelectionFlags TreeControl::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const
{
    if (event && event->type() == QEvent::MouseMove)
        return QItemSelectionModel::NoUpdate;
    return QTreeWidget::selectionCommand(index, event);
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
