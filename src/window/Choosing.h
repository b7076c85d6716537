#pragma once

#include "window/TreeJobs.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace tallyboard {

class HoverTracking;

// Choosing units and lessons. A node click counts only while a button is down on the node under
// the pointer, or when the window delivers it itself (at the start, and for the keys when the
// host turns keyboard navigation on); the keys the trees get are swallowed.
class Choosing : public QObject {
    Q_OBJECT

public:
    // message: the label shown until a unit is chosen; fillLessons: the lesson tree's fill.
    Choosing(const TreeJobContext& trees, QLabel* message, HoverTracking& hover,
             std::function<void(qint16 unit)> fillLessons); // a child of the window

    // The unit the window chooses itself, as a click on it would.
    void chooseUnit(const TreeNode& unit);
    // The learner's click on a node of either tree made with the keys: every check of a click
    // but the pointer's applies.
    void clickWithKeys(TreeControl* tree, const TreeNode& node);
    // Nothing chosen, as before the first unit.
    void reset();
    // The chosen unit's key; empty before the first.
    QString chosenUnitKey() const { return m_SelectedUnitKey; }

    // The re-entry guards, for the window's properties.
    bool programmaticClick() const { return m_ProgrammaticClick; }
    bool fillingLessonTree() const { return m_FillingLessonTree; }
    bool inUnitClick() const { return m_InUnitClick; }

public slots:
    // The trees' event handlers, by their design names.
    void SSUnitTree_NodeClick(tallyboard::TreeNode Node);
    void SSLessonTree_NodeClick(tallyboard::TreeNode Node);
    void SSUnitTree_KeyDown(qint16& KeyCode, qint16& Shift);
    void SSLessonTree_KeyDown(qint16& KeyCode, qint16& Shift);
    void SSUnitTree_MouseDown(qint16 Button, qint16 Shift, float x, float y);
    void SSLessonTree_MouseDown(qint16 Button, qint16 Shift, float x, float y);
    void SSUnitTree_MouseUp(qint16 Button, qint16 Shift, float x, float y);
    void SSLessonTree_MouseUp(qint16 Button, qint16 Shift, float x, float y);

private:
    bool ClickAccepted(TreeControl* tree, const TreeNode& Node);
    void unitClicked(TreeNode& Node);
    void tellChosen(TreeNode& unit);

    TreeJobContext m_trees;
    QLabel* m_message;
    HoverTracking& m_hover;
    std::function<void(qint16 unit)> m_fillLessons;
    bool m_ProgrammaticClick = false;
    bool m_FillingLessonTree = false;
    bool m_InUnitClick = false;
    qint16 m_SelectedUnit = 0;
    QString m_SelectedUnitKey;
};

} // namespace tallyboard
