#pragma once

#include "window/TreeJobs.h"

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <QString>

namespace tallyboard {

// The unit or lesson under the pointer is highlighted with the hand cursor. Ending a highlight
// writes back the colours the node had and keeps its key, so restoring again is harmless; the
// 250 ms cursor check ends a highlight the pointer took out of the window without a move event.
class HoverTracking : public QObject {
    Q_OBJECT

public:
    HoverTracking(const TreeJobContext& trees, const QCursor& fingerCursor); // a child of the window

    // A unit was chosen: the lesson tree is refilled, so no lesson stays highlighted, and the
    // unit's highlight, when it ends, gives back the selection colours.
    void unitChosen();
    // Both trees were filled again (a reload): no node keeps a highlight from before, and the
    // node under the pointer is highlighted as a move onto it would highlight it.
    void treesRefilled();

    // The keyboard's focus mark, shown on the node as the pointer's highlight is (in the lesson
    // tree also on a tool), in the place of the tree's highlight: a pointer move takes it back,
    // and the cursor check leaves it, since the pointer is not what put it there.
    void showKeyboardMark(TreeControl* tree, const TreeNode& node);
    // Ends the tree's highlight when the keys put it there.
    void endKeyboardMark(TreeControl* tree);

public slots:
    // The event handlers of the trees, the window and its timer, by their design names.
    void SSUnitTree_MouseMove(qint16 Button, qint16 Shift, float x, float y);
    void SSLessonTree_MouseMove(qint16 Button, qint16 Shift, float x, float y);
    void Form_MouseMove();
    void SSUnitTree_LostFocus();
    void SSLessonTree_LostFocus();
    void tmrCursorCheck_Timer();

private:
    // What a highlight remembers of one tree's node.
    struct Highlight {
        QString key;
        qint32 fore = 0;
        qint32 back = 0;
        bool byKeys = false; // the keyboard's focus mark
    };
    Highlight& highlightOf(TreeControl* tree) { return tree == m_trees.units ? m_unit : m_lesson; }
    void hover(TreeControl* tree, qint16 itemType, Highlight& own, Highlight& other, float x, float y);
    static void restore(TreeControl* tree, const Highlight& highlight);
    void restoreLesson() { restore(m_trees.lessons, m_lesson); }
    void restoreUnit() { restore(m_trees.units, m_unit); }

    TreeJobContext m_trees;
    const QCursor& m_fingerCursor;
    Highlight m_lesson;
    Highlight m_unit;
};

} // namespace tallyboard
