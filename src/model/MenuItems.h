#pragma once

#include "platform/MemberAccess.h"

#include <QObject>

class ICollection;

// The host's menu data: a collection of item objects whose members are reached by name.
namespace tallyboard {

enum ItemType : qint16 { LessonItem = 0, UnitItem = 1, ToolItem = 2 };

// The collection behind menu data; throws AutomationError 424 for none.
ICollection& menuCollection(QObject* menuData);

// The members of a menu item the tool reads and writes.
namespace itemMember {
inline const Member ToolId{"ToolId"};
inline const Member Title{"Title"};
inline const Member IndexKey{"IndexKey"};
inline const Member ItemType{"ItemType"};
inline const Member Entered{"Entered"};
inline const Member TotalSeconds{"TotalSeconds"};
inline const Member TotalMinutes{"TotalMinutes"};
inline const Member LastDate{"LastDate"};
// Completed(MinSeconds)
inline const Method Completed{"Completed", 1};
} // namespace itemMember

} // namespace tallyboard
