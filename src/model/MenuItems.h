#pragma once

#include <QObject>

class ICollection;

// The host's menu data: a collection of item objects whose members are reached by name.
namespace tallyboard {

enum ItemType : qint16 { LessonItem = 0, UnitItem = 1, ToolItem = 2 };

// The collection behind menu data; throws AutomationError 424 for none.
ICollection& menuCollection(QObject* menuData);

} // namespace tallyboard
