#pragma once

#include "platform/MemberAccess.h"

#include <tallyboard/AutomationError.h>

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

// A member of a menu item read (and converted), written or called. A failure of any of them names
// the item, by its ToolId (or by its position, given where it is known, when the ToolId cannot be
// read) and the member, and keeps the failure's number.
qint32 itemInt32(const QObject* item, const Member& member, int position = 0);
qint16 itemInt16(const QObject* item, const Member& member, int position = 0);
bool itemFlag(const QObject* item, const Member& member, int position = 0);
QString itemText(const QObject* item, const Member& member, int position = 0);
QVariant itemValue(const QObject* item, const Member& member, int position = 0);
void writeItem(QObject* item, const Member& member, const QVariant& value, int position = 0);
bool itemCompleted(QObject* item, const QVariantList& minSeconds, int position = 0);

// The same for work of the caller's own on a member's value, such as a date's conversion.
[[noreturn]] void throwAboutItem(const QObject* item, const char* member, int position, const AutomationError& error);
template <typename Work> auto aboutItem(const QObject* item, const char* member, int position, Work&& work)
{
    try {
        return work();
    } catch (const AutomationError& error) {
        throwAboutItem(item, member, position, error);
    }
}

} // namespace tallyboard
