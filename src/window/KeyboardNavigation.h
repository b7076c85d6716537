#pragma once

#include "window/TreeJobs.h"

#include <QObject>
#include <QPointer>

class QKeyEvent;

namespace tallyboard {

class Choosing;
class HoverTracking;
class ImageButton;

// The board without a pointer, while the host turns it on: Tab and Shift+Tab go round the unit
// tree, the lesson tree (once shown) and the exit button; in a tree the arrows, Home, End and the
// page keys move a focus mark over its shown nodes, drawn as the pointer's highlight is; Right
// opens a closed lesson and Left closes an open one, Enter and Space click the marked node, all
// through the learner's click; on the exit button Enter and Space press it. Any other key goes
// where it went before (a tree swallows it).
class KeyboardNavigation : public QObject {
    Q_OBJECT

public:
    KeyboardNavigation(const TreeJobContext& trees, ImageButton* exit, HoverTracking& hover,
                       Choosing& choosing); // a child of the window

    void setOn(bool on);
    bool isOn() const { return m_on; }
    // Both trees were filled again: the focused one shows its mark where it was, if it still can.
    void treesRefilled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Key { None, Next, Previous, Up, Down, PageUp, PageDown, Home, End, Open, Close, Click };
    static Key keyOf(const QKeyEvent& event);
    bool filtered(QObject* watched, QEvent* event);

    void keyPressed(QObject* control, Key key);
    void keyInTree(TreeControl* tree, Key key);
    void moveFocus(QObject* from, bool forward);
    void moveMark(TreeControl* tree, TreeControl::Step step);
    void openOrClose(TreeControl* tree, bool open);
    void click(TreeControl* tree);
    void pressExit();
    void showMark(TreeControl* tree);
    TreeNode markOf(TreeControl* tree) const;
    void takeFocusIfNobodyHasIt();

    TreeJobContext m_trees;
    ImageButton* m_exit;
    HoverTracking& m_hover;
    Choosing& m_choosing;
    bool m_on = false;
};

} // namespace tallyboard
