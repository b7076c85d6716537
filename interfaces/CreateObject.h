#pragma once

#include <QObject>
#include <QString>

#include <memory>

// A new object for a programmatic identifier ("Project.Class"), made by the class factory of
// the first plug-in that lists the identifier in its metadata: the static plug-ins of the
// process first (a host registers its own classes that way), then the plug-ins in the
// application's library paths. Throws AutomationError 429 when nobody serves the identifier.
std::unique_ptr<QObject> CreateObject(const QString& progId);
