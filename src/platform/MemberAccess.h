#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantList>

// Late-bound access to the members of a host object: its Q_PROPERTYs and Q_INVOKABLE methods,
// reached by name. A missing member throws AutomationError 438 (never a dynamic property), a
// null object 424, a value that does not convert to the member's type 13.
namespace tallyboard {

QVariant readMember(const QObject* object, const char* name);
void writeMember(QObject* object, const char* name, const QVariant& value);
// Calls the invokable method or slot of that name taking as many arguments as given.
QVariant callMember(QObject* object, const char* name, const QVariantList& arguments = {});

} // namespace tallyboard
