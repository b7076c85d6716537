/*
 * Lets the board be used by keys while it is switched on, by filtering the events of the window,
 * both trees and the exit button. A key press is translated by keyOf and handed to keyPressed,
 * which moves the focus, moves the mark in a tree, or clicks. The tree itself stores where its
 * mark is; HoverTracking paints it and remembers the colours beneath, and showMark keeps the two
 * in step. Clicks go through Choosing, so they meet the same checks as the mouse's apart from the
 * pointer's.
 */
#include "KeyboardNavigation.h"

#include "controls/ImageButton.h"
#include "platform/Logging.h"
#include "window/Choosing.h"
#include "window/HoverTracking.h"

#include <QKeyEvent>

#include <algorithm>

#include <vector>

namespace tallyboard {

KeyboardNavigation::KeyboardNavigation(const TreeJobContext& trees, ImageButton* exit, HoverTracking& hover,
                                       Choosing& choosing)
    : QObject(trees.window)
    , m_trees(trees)
    , m_exit(exit)
    , m_hover(hover)
    , m_choosing(choosing)
{
    setObjectName(QStringLiteral("keyboardNavigation"));
}

void KeyboardNavigation::setOn(bool on)
{
    // Turning it on twice must not try to take the focus a second time.
    if (on == m_on)
        return;
    m_on = on;
    m_exit->setTakesFocus(on);
    // The window is watched for being shown and enabled; its own key events are passed on.
    for (QObject* watched : {static_cast<QObject*>(m_trees.window), static_cast<QObject*>(m_trees.units),
                             static_cast<QObject*>(m_trees.lessons), static_cast<QObject*>(m_exit)}) {
        if (on)
            watched->installEventFilter(this);
        else
            watched->removeEventFilter(this);
    }
    if (on) {
        // If the window is already shown, no Show event will follow to do this.
        takeFocusIfNobodyHasIt();
        return;
    }
    for (TreeControl* tree : {m_trees.units, m_trees.lessons}) {
        // The painted highlight ends before the tree forgets its mark. With the mark cleared, the
        // next switching on starts from the chosen unit or the first node again.
        m_hover.endKeyboardMark(tree);
        tree->clearFocusMark();
    }
}

void KeyboardNavigation::treesRefilled()
{
    if (!m_on)
        return;
    // Has to run after HoverTracking::treesRefilled, which empties the records that showMark fills
    // here.
    for (TreeControl* tree : {m_trees.units, m_trees.lessons})
        if (tree->hasFocus())
            showMark(tree);
}

KeyboardNavigation::Key KeyboardNavigation::keyOf(const QKeyEvent& event)
{
    // Keys on the numeric pad carry this modifier; without masking it, the pad's Enter would be
    // refused below.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    // Shift+Tab may arrive as Backtab or as Tab with Shift. It is tested first because the next
    // check turns away anything with a modifier.
    if (event.key() == Qt::Key_Backtab || (event.key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier))
        return Key::Previous;
    if (modifiers != Qt::NoModifier)
        return Key::None; // Ctrl+Tab and the like stay the host's
    switch (event.key()) {
    case Qt::Key_Tab:
        return Key::Next;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_PageUp:
        return Key::PageUp;
    case Qt::Key_PageDown:
        return Key::PageDown;
    case Qt::Key_Home:
        return Key::Home;
    case Qt::Key_End:
        return Key::End;
    case Qt::Key_Right:
        return Key::Open;
    case Qt::Key_Left:
        return Key::Close;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return Key::Click;
    default:
        return Key::None;
    }
}

bool KeyboardNavigation::eventFilter(QObject* watched, QEvent* event)
{
    // Qt does not support exceptions leaving an event handler. After a failure the event counts as
    // not filtered and goes on to the control.
    try {
        return filtered(watched, event);
    } catch (const std::exception& failure) {
        logSwallowed("KeyboardNavigation", failure);
        return false;
    }
}

bool KeyboardNavigation::filtered(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    // Qt asks with ShortcutOverride before it sends the KeyPress. Accepting the question keeps the
    // key from triggering a shortcut, and acting only on the KeyPress keeps one press from
    // counting twice.
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        // Also protects keyPressed, which takes whatever is not the exit button to be a tree and
        // casts it.
        if (watched == m_trees.window)
            return false;
        const Key key = keyOf(*static_cast<QKeyEvent*>(event));
        if (key == Key::None)
            return false;
        // Ours, not a shortcut of the host's.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            keyPressed(watched, key);
        return true;
    }
    case QEvent::FocusIn: {
        // The mark appears only when the focus came by Tab. HoverTracking focuses a tree on every
        // pointer move with Qt's default reason, and that must not bring up the keyboard's mark.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if ((watched == m_trees.units || watched == m_trees.lessons) &&
            (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
            showMark(static_cast<TreeControl*>(watched));
        return false;
    }
    case QEvent::Show:
    case QEvent::EnabledChange:
        // The window is shown, and enabled once the start is done: the unit tree can take the focus.
        if (watched == m_trees.window || watched == m_trees.units)
            takeFocusIfNobodyHasIt();
        return false;
    default:
        return false;
    }
}

void KeyboardNavigation::keyPressed(QObject* control, Key key)
{
    // Tab works alike on all three controls. On the exit button the arrows do nothing, though the
    // filter has already consumed them.
    if (key == Key::Next || key == Key::Previous)
        moveFocus(control, key == Key::Next);
    else if (control != m_exit)
        keyInTree(static_cast<TreeControl*>(control), key);
    else if (key == Key::Click)
        pressExit();
}

void KeyboardNavigation::keyInTree(TreeControl* tree, Key key)
{
    showMark(tree); // back where it was, if the pointer took the highlight
    // The mark is in place by now, so the first key both sets and moves it: with a unit chosen and
    // no mark yet, Down goes to the node shown after that unit.
    switch (key) {
    case Key::Up:
        return moveMark(tree, TreeControl::Step::Up);
    case Key::Down:
        return moveMark(tree, TreeControl::Step::Down);
    case Key::PageUp:
        return moveMark(tree, TreeControl::Step::PageUp);
    case Key::PageDown:
        return moveMark(tree, TreeControl::Step::PageDown);
    case Key::Home:
        return moveMark(tree, TreeControl::Step::First);
    case Key::End:
        return moveMark(tree, TreeControl::Step::Last);
    case Key::Open:
        return openOrClose(tree, true);
    case Key::Close:
        return openOrClose(tree, false);
    case Key::Click:
        return click(tree);
    // The filter drops None and keyPressed handles the Tab keys, so these do not get here; they
    // are listed to cover the whole enum.
    case Key::None:
    case Key::Next:
    case Key::Previous:
        return;
    }
}

// Round the controls that are shown: a lesson tree appears once a unit is chosen.
void KeyboardNavigation::moveFocus(QObject* from, bool forward)
{
    // Built anew for each Tab, since controls can be shown, hidden or disabled in between.
    std::vector<QWidget*> ring;
    for (QWidget* control : {static_cast<QWidget*>(m_trees.units), static_cast<QWidget*>(m_trees.lessons),
                             static_cast<QWidget*>(m_exit)})
        if (control->isVisible() && control->isEnabled())
            ring.push_back(control);
    if (ring.empty())
        return;
    const auto count = std::ptrdiff_t(ring.size());
    const std::ptrdiff_t at = std::find(ring.begin(), ring.end(), from) - ring.begin();
    // With three controls, forward from the last gives (2 + 1) % 3 = 0, and backward from the
    // first gives (0 + 2) % 3 = 2. Adding count - 1 instead of subtracting 1 keeps the remainder
    // from going negative. A control that is not in the ring gives at == count and starts at the
    // first.
    const std::ptrdiff_t next = at == count ? 0 : (at + (forward ? 1 : count - 1)) % count;
    // The reason matters: the FocusIn case shows a tree's mark only for these two.
    ring[std::size_t(next)]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void KeyboardNavigation::moveMark(TreeControl* tree, TreeControl::Step step)
{
    const TreeNode from = markOf(tree);
    if (!from)
        return;
    // The tree is told first, because showMark reads the position back from it.
    tree->setFocusMark(tree->shownNode(from, step));
    showMark(tree);
}

// Right opens a closed lesson and goes on to its first tool once it is open; Left closes an open
// lesson and goes from a tool to its lesson.
void KeyboardNavigation::openOrClose(TreeControl* tree, bool open)
{
    const TreeNode mark = markOf(tree);
    if (!mark)
        return;
    // The click toggles, so it is made only when the state differs from the one wanted; otherwise
    // Right would close an open lesson.
    if (mark.HasChildren() && mark.Expanded() != open)
        return click(tree);
    // The node is open here, so the next shown node is its first child. Left on a closed top-level
    // node matches none of these cases and does nothing.
    if (open && mark.HasChildren())
        return moveMark(tree, TreeControl::Step::Down);
    if (!open && mark.Parent()) {
        tree->setFocusMark(mark.Parent());
        showMark(tree);
    }
}

void KeyboardNavigation::click(TreeControl* tree)
{
    const TreeNode mark = markOf(tree);
    if (!mark)
        return;
    m_choosing.clickWithKeys(tree, mark);
    // Choosing a unit paints the selection colours over the mark. HoverTracking already holds
    // those as the colours to give back, so the mark can be painted again on top.
    showMark(tree);
}

// After the key's event is done: the host may release the tool when it is asked to close it.
void KeyboardNavigation::pressExit()
{
    // The queued call is tied to the button: Qt drops it if the button is destroyed first.
    QMetaObject::invokeMethod(m_exit, &ImageButton::click, Qt::QueuedConnection);
}

void KeyboardNavigation::showMark(TreeControl* tree)
{
    const TreeNode mark = markOf(tree);
    if (!mark)
        return;
    // markOf may have fallen back to the chosen unit or the first node; storing that makes it the
    // place the next step starts from.
    tree->setFocusMark(mark);
    m_hover.showKeyboardMark(tree, mark);
}

// Where the mark was; at first the chosen unit, or the first node.
TreeNode KeyboardNavigation::markOf(TreeControl* tree) const
{
    // A hidden tree has no mark, and the callers stop at the empty node.
    if (!tree->isVisible())
        return TreeNode();
    if (const TreeNode mark = tree->focusMark())
        return mark;
    if (tree == m_trees.units && !m_choosing.chosenUnitKey().isEmpty())
        return tree->Nodes().Item(m_choosing.chosenUnitKey());
    return tree->shownNode(TreeNode(), TreeControl::Step::First);
}

// A board opened for the keys can be used at once, unless the host has put the focus elsewhere.
void KeyboardNavigation::takeFocusIfNobodyHasIt()
{
    QWidget* board = m_trees.window;
    // This also names a focus widget while the window is not the active one, so focus set by the
    // host beforehand is respected.
    const QWidget* focus = board->window()->focusWidget();
    // Too early is harmless: the Show and EnabledChange events try again.
    if (!m_trees.units->isVisible() || !m_trees.units->isEnabled())
        return;
    // Focus on the board itself or on a widget around it counts as nobody's; a control inside the
    // board or beside it keeps the focus. The reason given is not a Tab reason, so no mark appears
    // until the first key.
    if (!focus || focus == board || focus->isAncestorOf(board))
        m_trees.units->setFocus(Qt::OtherFocusReason);
}

} // namespace tallyboard
