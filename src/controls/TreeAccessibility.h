#pragma once

#include <QAccessible>

class QObject;
class QString;

// What a screen reader gets of a tree control: a tree whose items are its nodes, the tools of
// closed lessons included, each with the name, description and selected state the window gives it
// (TreeNode::setAccessible...), open or closed, and an action that is a learner's click on it.
namespace tallyboard {

class TreeControl;
struct TreeNodeRecord;

// Tells assistive technology that the node has the focus, when any is listening.
void tellAccessibleFocus(TreeControl* tree, TreeNodeRecord* node);

// For QAccessible::installFactory: the interface of a TreeControl, null for any other object.
QAccessibleInterface* treeAccessibleFactory(const QString& className, QObject* object);

} // namespace tallyboard
