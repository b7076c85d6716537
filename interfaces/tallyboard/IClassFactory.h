#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

// The root object of every plug-in that serves objects by programmatic identifier.
// The plug-in's metadata lists the identifiers it serves: {"ProgIDs": ["Project.Class", ...]}.
class IClassFactory {
public:
    virtual ~IClassFactory() = default;

    // A new object that the caller owns, or null for an identifier the factory does not serve.
    virtual QObject* CreateInstance(const QString& ProgID) = 0;
    // True when no object the factory made is still alive.
    virtual bool CanUnloadNow() const = 0;
};

#define IClassFactory_iid "Interfaces.IClassFactory/1.0"
Q_DECLARE_INTERFACE(IClassFactory, IClassFactory_iid)
