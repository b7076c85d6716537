#pragma once

#include <tallyboard/Export.h>

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

// A new object for a programmatic identifier ("Project.Class"), made by the class factory of
// the first plug-in that lists the identifier in its metadata. Looked for in the static plug-ins
// of the process (a host registers its own classes that way), then in the "tallyboard" folder
// inside each of QCoreApplication::libraryPaths(), then in those folders themselves. The caller
// owns the object. Throws AutomationError 429 when nobody serves the identifier.
// "Tallyboard.CTallyboard" makes the tool: an object with the interfaces IResTalk and IResTalk2,
// as its plug-in's metadata lists them ("Interfaces").
TALLYBOARD_INTERFACES_EXPORT std::unique_ptr<QObject> CreateObject(const QString& progId);
