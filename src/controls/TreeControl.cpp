#include "TreeControl.h"

#include "OwnLook.h"
#include "platform/ColorValue.h"
#include "platform/Conversions.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowHandle.h"
#include "TabbedTextDelegate.h"
#include "TreeAccessibility.h"
#include "TabStops.h"
#include "TreeModel.h"

#include <tallyboard/AutomationError.h>

#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>
#include <QMouseEvent>
#include <QPainter>

namespace tallyboard {

namespace {

constexpr int Column = 0;
constexpr int OwnFrameWidth = 1;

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

// A node without a font of its own has the tree's own, not the widget's (a host's sheet may set it).
QFont TreeNode::font() const
{
    return m_node->font.value_or(m_tree->ownStyle() ? m_tree->ownFont() : m_tree->font());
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

TreeNode TreeNode::Parent() const
{
    return m_node->parent ? TreeNode(m_node->parent, m_tree) : TreeNode();
}

bool TreeNode::HasChildren() const
{
    return !m_node->children.empty();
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

void TreeControl::setFocusMark(const TreeNode& node)
{
    const QString key = node ? node.Key() : QString();
    const bool moved = key != m_focusMarkKey;
    m_focusMarkKey = key;
    if (!node)
        return;
    scrollTo(indexOf(node));
    if (moved && hasFocus())
        tellFocusMark();
}

TreeNode TreeControl::focusMark() const
{
    TreeNodeRecord* record = m_focusMarkKey.isEmpty() ? nullptr : m_model->find(m_focusMarkKey);
    if (!record)
        return TreeNode();
    m_model->releaseWaiting();
    TreeNodeRecord* shown = record;
    for (TreeNodeRecord* above = record->parent; above; above = above->parent)
        if (!isExpanded(m_model->indexOf(above)))
            shown = above;
    return TreeNode(shown, const_cast<TreeControl*>(this));
}

void TreeControl::tellFocusMark()
{
    if (const TreeNode mark = focusMark())
        tellAccessibleFocus(this, recordOf(mark));
}

TreeNode TreeControl::shownNode(const TreeNode& from, Step step) const
{
    const QModelIndex start = indexOf(from);
    QModelIndex to;
    switch (step) {
    case Step::Up:
        to = indexAbove(start);
        break;
    case Step::Down:
        to = indexBelow(start);
        break;
    case Step::PageUp:
    case Step::PageDown:
        to = pageFrom(start, step == Step::PageDown);
        break;
    case Step::First:
        to = m_model->index(0, Column);
        break;
    case Step::Last:
        to = m_model->index(m_model->rowCount() - 1, Column);
        while (to.isValid() && isExpanded(to) && m_model->rowCount(to) > 0)
            to = m_model->index(m_model->rowCount(to) - 1, Column, to);
        break;
    }
    return to.isValid() ? nodeOf(to) : from;
}

// Rows are as tall as their fonts make them, so a page is counted in pixels.
QModelIndex TreeControl::pageFrom(const QModelIndex& from, bool down) const
{
    const int page = viewport()->height();
    QModelIndex reached = from;
    int travelled = 0;
    for (;;) {
        const QModelIndex next = down ? indexBelow(reached) : indexAbove(reached);
        if (!next.isValid())
            break;
        travelled += rowHeight(next);
        if (travelled > page - rowHeight(from))
            break;
        reached = next;
    }
    return reached == from ? (down ? indexBelow(from) : indexAbove(from)) : reached;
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
    // A sheet's rule for the tree draws its border and background on the viewport too.
    if (m_ownStyle && (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)) {
        const bool handled = QTreeView::viewportEvent(event);
        keepOwnBackgroundAfter(viewport(), event);
        return handled;
    }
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

// The widget's own focus is told after this event: the mark's follows it.
void TreeControl::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    if (!m_focusMarkKey.isEmpty())
        QMetaObject::invokeMethod(this, [this] {
            if (hasFocus())
                tellFocusMark();
        }, Qt::QueuedConnection);
}

// Qt's tree would tell assistive technology that its current row has the focus, numbered as its
// own interface numbers rows; the nodes are told as the focus mark reaches them instead.
void TreeControl::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QAbstractItemView::currentChanged(current, previous);
}

void TreeControl::focusOutEvent(QFocusEvent* event)
{
    QTreeView::focusOutEvent(event);
    // An opened popup, such as a menu, takes the focus only for a while, so it does not count as
    // leaving the control, just like a deactivated window.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit LostFocus();
}

namespace {

// The tree's scroll bar, drawn and measured with the tree's own style and palette.
class OwnScrollBar : public QScrollBar {
public:
    OwnScrollBar(Qt::Orientation orientation, const TreeControl& tree)
        : QScrollBar(orientation)
        , m_tree(tree)
    {
    }

    QSize sizeHint() const override
    {
        QStyle* style = m_tree.ownStyle();
        if (!style)
            return QScrollBar::sizeHint();
        QStyleOptionSlider option = sliderOption();
        const int extent = style->pixelMetric(QStyle::PM_ScrollBarExtent, &option, this);
        const int sliderMin = style->pixelMetric(QStyle::PM_ScrollBarSliderMin, &option, this);
        const QSize size = orientation() == Qt::Horizontal ? QSize(extent * 2 + sliderMin, extent)
                                                           : QSize(extent, extent * 2 + sliderMin);
        return style->sizeFromContents(QStyle::CT_ScrollBar, &option, size, this);
    }

protected:
    bool event(QEvent* event) override
    {
        const bool handled = QScrollBar::event(event);
        keepOwnBackgroundAfter(this, event);
        return handled;
    }
    void paintEvent(QPaintEvent* event) override
    {
        QStyle* style = m_tree.ownStyle();
        if (!style) {
            QScrollBar::paintEvent(event);
            return;
        }
        QPainter painter(this);
        const QStyleOptionSlider option = sliderOption();
        style->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, nullptr);
    }

private:
    QStyleOptionSlider sliderOption() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.palette = m_tree.ownPalette();
        return option;
    }

    const TreeControl& m_tree;
};

} // namespace

void TreeControl::setOwnLook(QStyle* style, const QPalette& palette, const QFont& font)
{
    m_ownStyle = style;
    m_ownPalette = palette;
    m_ownFont = wholeFont(font);
    setBranchColour(m_branchColour); // on the new palette
    setVerticalScrollBar(new OwnScrollBar(Qt::Vertical, *this));     // owned by the tree
    setHorizontalScrollBar(new OwnScrollBar(Qt::Horizontal, *this)); // owned by the tree
    keepOwnBackground(this);
    keepOwnBackground(viewport());
    update();
}

// The node area lies a pixel inside the tree, as its own frame is a pixel wide: the frame widths
// the widget's style gives (a sheet's border and padding) are taken back by the viewport's margins.
void TreeControl::updateGeometries()
{
    QTreeView::updateGeometries();
    if (!m_ownStyle)
        return;
    const QMargins styled = contentsMargins();
    const QMargins own(OwnFrameWidth, OwnFrameWidth, OwnFrameWidth, OwnFrameWidth);
    const QMargins wanted = own - styled;
    if (viewportMargins() != wanted)
        setViewportMargins(wanted);
    // The scroll bars' containers lie along the frame's inside, as the view placed them along the
    // styled one.
    const QMargins extra = styled - own;
    if (QWidget* vertical = verticalScrollBar()->parentWidget(); vertical && vertical != this) {
        keepOwnBackground(vertical);
        keepOwnBackground(verticalScrollBar());
        const QRect at = vertical->geometry();
        vertical->setGeometry(QRect(at.left() + extra.right(), at.top() - extra.top(), at.width(),
                                    at.height() + extra.top() + extra.bottom()));
    }
    if (QWidget* horizontal = horizontalScrollBar()->parentWidget(); horizontal && horizontal != this) {
        keepOwnBackground(horizontal);
        keepOwnBackground(horizontalScrollBar());
        const QRect at = horizontal->geometry();
        horizontal->setGeometry(QRect(at.left() - extra.left(), at.top() + extra.bottom(),
                                      at.width() + extra.left() + extra.right(), at.height()));
    }
}

QStyle* TreeControl::ownStyle() const
{
    return m_ownStyle;
}

bool TreeControl::event(QEvent* event)
{
    if (event->type() == QEvent::Paint && m_ownStyle) {
        // The 1-pixel frame around the node area, as Qt's frame of a tree is drawn.
        QPainter painter(this);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.palette = m_ownPalette;
        frame.rect = rect();
        frame.frameShape = QFrame::StyledPanel;
        frame.lineWidth = 1;
        frame.midLineWidth = 0;
        frame.state |= QStyle::State_Sunken;
        m_ownStyle->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, nullptr);
        return true;
    }
    const bool handled = QTreeView::event(event);
    if (m_ownStyle) {
        keepOwnBackgroundAfter(this, event);
        keepOwnBackgroundAfter(viewport(), event);
    }
    return handled;
}

// A row as the view draws it, without the style it would ask: the branch area, then the node.
void TreeControl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!m_ownStyle) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    int depth = rootIsDecorated() ? 1 : 0;
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent())
        ++depth;
    const int indent = indentation() * depth;
    const int left = header()->sectionViewportPosition(Column);
    const int width = header()->sectionSize(Column);
    if (indent > 0)
        drawBranches(painter, QRect(left, option.rect.top(), indent, option.rect.height()), index);
    QStyleOptionViewItem item = option;
    item.rect = QRect(left + indent, option.rect.top(), width - indent, option.rect.height());
    item.viewItemPosition = QStyleOptionViewItem::OnlyOne;
    if (selectionModel() && selectionModel()->isSelected(index))
        item.state |= QStyle::State_Selected;
    itemDelegateForIndex(index)->paint(painter, item, index);
}

// A lesson's open or close arrow in the cell beside it; the style draws no lines between nodes.
// Made once: a palette changed at every paint has a new cache key each time, and the style's
// pixmap cache keeps an arrow for each.
void TreeControl::setBranchColour(const QColor& colour)
{
    m_branchColour = colour;
    m_branchPalette.reset();
    if (colour.isValid()) {
        QPalette palette = m_ownPalette;
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, colour);
        m_branchPalette = palette;
    }
    viewport()->update();
}

void TreeControl::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    if (!m_ownStyle) {
        QTreeView::drawBranches(painter, rect, index);
        return;
    }
    QStyleOption branch;
    branch.initFrom(this);
    branch.palette = m_branchPalette ? *m_branchPalette : m_ownPalette;
    branch.rect = QRect(rect.right() - indentation() + 1, rect.top(), indentation(), rect.height());
    branch.state = QStyle::State_Item | (isEnabled() ? QStyle::State_Enabled : QStyle::State_None);
    if (model()->hasChildren(index))
        branch.state |= QStyle::State_Children;
    if (isExpanded(index))
        branch.state |= QStyle::State_Open;
    if (index.sibling(index.row() + 1, 0).isValid())
        branch.state |= QStyle::State_Sibling;
    m_ownStyle->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, this);
}

// The node area's background is the picture, and the base colour where the picture does not reach
// (the viewport does not fill itself first: that would be a second fill of every pixel).
void TreeControl::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(viewport());
        const QRect pictureRect(QPoint(0, 0), m_picture.deviceIndependentSize().toSize());
        const QBrush base = m_ownStyle ? m_ownPalette.brush(QPalette::Base) : palette().brush(QPalette::Base);
        for (const QRect& rect : event->region() - pictureRect)
            painter.fillRect(rect, base);
        if (!m_picture.isNull())
            painter.drawPixmap(0, 0, m_picture);
    }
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
