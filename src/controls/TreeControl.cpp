/*
 * Carries out what callers ask of the tree through node handles and the node collection, and turns
 * Qt's input events into the control's signals. Node data is written to the TreeModel, while open
 * and selected states live in the view, so those go through indexOf(), which first puts waiting
 * nodes into the view. A rebuild is bracketed by setRedraw(false) and setRedraw(true). A left
 * press emits MouseDown, lets QTreeView mark the row, then emits NodeClick; clickAsLearner() sends
 * synthetic events down the same path.
 */
#include "TreeControl.h"

#include "platform/ColorValue.h"
#include "platform/Conversions.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowHandle.h"
#include "TabbedTextDelegate.h"
#include "TabStops.h"
#include "TreeModel.h"

#include <tallyboard/AutomationError.h>

#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

namespace tallyboard {

namespace {

constexpr int Column = 0;

// The text in what must contain %1, where the key is put.
[[noreturn]] void throwInvalidKey(const QString& what, const QString& key)
{
    throw AutomationError(AutomationError::InvalidArgument, what.arg(key));
}

} // namespace

// --- TreeNode ---

TreeModel& TreeNode::model() const
{
    return *m_tree->m_model;
}

QString TreeNode::Key() const
{
    return m_node->key;
}

QString TreeNode::Text() const
{
    return m_node->text;
}

qint32 TreeNode::ForeColor() const
{
    // A node without a colour of its own answers the palette's text colour of the moment; nothing
    // is stored by asking.
    return m_node->foreColor.value_or(colorValue(m_tree->palette().color(QPalette::Text)));
}

void TreeNode::setForeColor(qint32 color)
{
    model().setForeColor(m_node, color);
}

qint32 TreeNode::BackColor() const
{
    return m_node->backColor.value_or(NoColor);
}

void TreeNode::setBackColor(qint32 color)
{
    // NoColor becomes an empty optional, which BackColor() turns back into NoColor.
    model().setBackColor(m_node, color == NoColor ? std::nullopt : std::optional<qint32>(color));
}

QFont TreeNode::font() const
{
    return m_node->font.value_or(m_tree->font());
}

bool TreeNode::FontBold() const
{
    return font().bold();
}

void TreeNode::setFontBold(bool bold)
{
    // Starts from the font in effect, so the size stays as it is, also for a node that has used
    // the tree's font so far.
    model().setFont(m_node, m_tree->changedFont(font(), TreeControl::FontChange::Bold, bold));
}

qint16 TreeNode::FontSize() const
{
    // Fractions are rounded: 8.25 points answer 8 and 9.75 answer 10. A font sized in pixels has
    // no point size, and Qt gives -1 for it.
    return qint16(qRound(font().pointSizeF()));
}

void TreeNode::setFontSize(qint16 points)
{
    if (points <= 0)
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("A font size of %1 points is not possible").arg(points));
    model().setFont(m_node, m_tree->changedFont(font(), TreeControl::FontChange::PointSize, points));
}

bool TreeNode::Expanded() const
{
    // Going through indexOf() means that even reading this during a rebuild puts the waiting nodes
    // into the view.
    return m_tree->isExpanded(m_tree->indexOf(*this));
}

void TreeNode::setExpanded(bool expanded)
{
    m_tree->setExpanded(m_tree->indexOf(*this), expanded);
}

bool TreeNode::Selected() const
{
    return m_tree->selectionModel()->isSelected(m_tree->indexOf(*this));
}

void TreeNode::setSelected(bool selected)
{
    // Select without Clear leaves other selected nodes as they are, and the current index does not
    // move. A caller that wants a single mark deselects the former node itself.
    m_tree->selectionModel()->select(m_tree->indexOf(*this),
                                     selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void TreeNode::setAccessibleDescription(const QString& description)
{
    model().setAccessibleDescription(m_node, description);
}

void TreeNode::setAccessibleSelected(bool selected)
{
    model().setAccessibleSelected(m_node, selected);
}

// --- TreeNodes ---

void TreeNodes::Clear()
{
    // The remembered parent points to a record that the clear is about to end, so it is dropped
    // first.
    m_lastRelative = nullptr;
    m_model.clear();
}

TreeNode TreeNodes::added(TreeNodeRecord* node, const QString& Key)
{
    if (!node)
        throwInvalidKey(QStringLiteral("A node with the key \"%1\" exists already"), Key);
    return TreeNode(node, &m_tree);
}

TreeNode TreeNodes::Add(const QString& Key, const QString& Text)
{
    return added(m_model.appendTopLevel(Key, Text), Key);
}

TreeNode TreeNodes::Add(const QString& Relative, int Relationship, const QString& Key, const QString& Text)
{
    if (Relationship != tvwChild)
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("Relationship %1 is not supported").arg(Relationship));
    // A fill adds a lesson's tools one after another.
    TreeNodeRecord* parent =
        m_lastRelative && m_lastRelative->key == Relative ? m_lastRelative : m_model.find(Relative);
    if (!parent)
        throwInvalidKey(QStringLiteral("No node has the key \"%1\""), Relative);
    // Remembered for the next call: adding three children in a row to the same parent searches for
    // it once. The pointer is set even if the new key then turns out to be taken, which does no
    // harm, as the parent exists either way.
    m_lastRelative = parent;
    return added(m_model.appendChild(parent, Key, Text), Key);
}

TreeNode TreeNodes::Item(const QString& Key) const
{
    TreeNodeRecord* node = m_model.find(Key);
    if (!node)
        throwInvalidKey(QStringLiteral("No node has the key \"%1\""), Key);
    return TreeNode(node, &m_tree);
}

int TreeNodes::Count() const
{
    return m_model.nodeCount();
}

// --- TreeControl ---

TreeControl::TreeControl(QWidget* parent)
    : QTreeView(parent)
    , m_model(new TreeModel(this))
    , m_nodes(*this, *m_model)
{
    setModel(m_model);
    setHeaderHidden(true);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setAnimated(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    // Without tracking, Qt sends moves only while a button is down, and MouseMove is to be emitted
    // for a bare pointer too.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false); // paintEvent fills it
    setItemDelegate(new TabbedTextDelegate(*this)); // owned by the tree
}

TreeControl::~TreeControl() = default;

// When switching on, the held-back nodes are released while updates are still disabled, so the
// insertion isn't painted on its own and one repaint follows.
void TreeControl::setRedraw(bool redraw)
{
    if (redraw)
        m_model->release();
    else
        m_model->holdBack();
    setUpdatesEnabled(redraw);
    // Scroll bars and the stretched column as the new nodes need them, now: left to the next
    // change, a scroll bar that goes then moves the rows under the pointer.
    if (redraw)
        updateGeometries();
}

void TreeControl::setTabStops(const QString& text)
{
    // Parsed before either member is completed, so if parsing threw, the old text would stay with
    // its old positions.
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
    // Waiting nodes must be in the view first, or the point would be looked up among the old rows.
    m_model->releaseWaiting();
    // Qt finds rows scrolled out of view too; a point the tree does not show has no node.
    const QPoint point(x, y);
    if (!viewport()->rect().contains(point))
        return TreeNode();
    return nodeOf(indexAt(point));
}

TreeNode TreeControl::nodeOf(const QModelIndex& index) const
{
    // Also catches an invalid index, whose model is null. An index of another model must not get
    // further, since its internal data would be read as a node record.
    if (index.model() != m_model)
        return TreeNode();
    return TreeNode(TreeModel::recordOf(index), const_cast<TreeControl*>(this));
}

QModelIndex TreeControl::indexOf(const TreeNode& node) const
{
    m_model->releaseWaiting();
    return m_model->indexOf(node.m_node);
}

QList<QRect> TreeControl::textColumns(const TreeNode& node) const
{
    const QModelIndex index = indexOf(node);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    // The cast relies on the delegate installed in the constructor; setting one of another class
    // would break it.
    return static_cast<const TabbedTextDelegate*>(itemDelegate())->columnRects(option, index);
}

void TreeControl::setAccessibleNames(std::function<QString(const QString& text, int depth)> speaker)
{
    m_model->setSpeaker(std::move(speaker));
}

void TreeControl::clickAsLearner(const TreeNode& node)
{
    const QModelIndex index = indexOf(node);
    // This check has to come before scrollTo(), because QTreeView opens closed parents to reach an
    // item, and the click would then open lessons.
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent())
        if (!isExpanded(above))
            return;
    if (!index.isValid())
        return;
    scrollTo(index);
    // Taken after scrolling, as the rectangle is in viewport coordinates. The centre can still lie
    // outside, for instance in a row much wider than the viewport, and then nothing is clicked.
    const QPoint at = visualRect(index).center();
    if (!viewport()->rect().contains(at))
        return;
    const QPoint global = viewport()->mapToGlobal(at);
    QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Events are sent, not posted, so each one is fully handled before the next. They carry only
    // the point, so a handler of the press may clear the nodes before the release arrives.
    QCoreApplication::sendEvent(viewport(), &move);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport(), &release);
}

QFont TreeControl::changedFont(const QFont& from, FontChange change, int value)
{
    // The resolve masks are compared as well, because fonts that compare equal can still differ in
    // which properties they inherit, and the result passes that on.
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
    // When 8 are held, a ninth pushes out the one made first, however recently it was used. Fonts
    // already handed out are copies and stay as they are.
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
    // The section's position includes horizontal scrolling: with the view scrolled 30 pixels to
    // the right, the origin is -30.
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
    QTreeView::mousePressEvent(event);
    // Looked up only now, after the handlers of MouseDown and the selection have run: they may
    // have rebuilt the nodes, and a node found earlier could be outdated.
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
    // The view finishes its own handling first, so handlers of MouseUp find it done with the
    // press.
    QTreeView::mouseReleaseEvent(event);
    emit MouseUp(mouseButtonCode(event->button()), shiftState(event->modifiers()),
                 float(event->position().x()), float(event->position().y()));
}

void TreeControl::mouseMoveEvent(QMouseEvent* event)
{
    // A move has no button that caused it, so the buttons held are reported instead of button().
    emit MouseMove(mouseButtonCode(event->buttons()), shiftState(event->modifiers()),
                   float(event->position().x()), float(event->position().y()));
    QTreeView::mouseMoveEvent(event);
}

// The window system the tool was made for sends a move whenever the pointer comes onto a window;
// Qt sends only an enter when the pointer comes back to the pixel it left from.
bool TreeControl::viewportEvent(QEvent* event)
{
    if (const auto* enter = dynamic_cast<const QEnterEvent*>(event); enter && event->type() == QEvent::Enter)
        emit MouseMove(mouseButtonCode(QGuiApplication::mouseButtons()),
                       shiftState(QGuiApplication::keyboardModifiers()), float(enter->position().x()),
                       float(enter->position().y()));
    return QTreeView::viewportEvent(event);
}

// A press marks the node; moving with the button held (a drag, or a hand's jitter) marks none.
QItemSelectionModel::SelectionFlags TreeControl::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const
{
    // The event is null when the selection changes without one, which is left to QTreeView.
    if (event && event->type() == QEvent::MouseMove)
        return QItemSelectionModel::NoUpdate;
    return QTreeView::selectionCommand(index, event);
}

void TreeControl::keyPressEvent(QKeyEvent* event)
{
    qint16 keyCode = virtualKeyCode(*event);
    qint16 shift = shiftState(event->modifiers());
    // The handlers get references to these two locals, so they must run before the signal returns,
    // as direct connections do. Only 0 in both stops the key: any other change is ignored, and
    // QTreeView acts on the original event.
    emit KeyDown(keyCode, shift);
    if (keyCode == 0 && shift == 0) {
        // Accepted, so that the key does not travel on to the parent widget.
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TreeControl::focusOutEvent(QFocusEvent* event)
{
    QTreeView::focusOutEvent(event);
    // An opened popup, such as a menu, takes the focus only for a while, so it does not count as
    // leaving the control, just like a deactivated window.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit LostFocus();
}

// The node area's background is the picture, and the base colour where the picture does not reach
// (the viewport does not fill itself first: that would be a second fill of every pixel).
void TreeControl::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before QTreeView opens its own on the same viewport;
        // Qt allows only one active painter per device.
        QPainter painter(viewport());
        // Measured in logical pixels: a picture of 400 by 300 at a device pixel ratio of 2 covers
        // 200 by 150. A null picture gives an empty rectangle, and the base colour then fills the
        // whole region.
        const QRect pictureRect(QPoint(0, 0), m_picture.deviceIndependentSize().toSize());
        for (const QRect& rect : event->region() - pictureRect)
            painter.fillRect(rect, palette().brush(QPalette::Base));
        if (!m_picture.isNull())
            painter.drawPixmap(0, 0, m_picture);
    }
    // Comes last, so that the rows are drawn over the background.
    QTreeView::paintEvent(event);
}

// The picture stays where it is while the nodes scroll, so the scrolled pixels are drawn anew.
void TreeControl::scrollContentsBy(int dx, int dy)
{
    QTreeView::scrollContentsBy(dx, dy);
    if (!m_picture.isNull())
        viewport()->update();
}

} // namespace tallyboard
