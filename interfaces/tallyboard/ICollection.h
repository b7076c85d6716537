#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

// An ordered, keyed collection of host objects (the menu data).
class ICollection {
public:
    virtual ~ICollection() = default;

    virtual int Count() const = 0;
    // Position 1 to Count(); any other position throws AutomationError 9.
    virtual QObject* Item(int Position) const = 0;
    // Throws AutomationError 5 when no item has the key.
    virtual QObject* Item(const QString& Key) const = 0;
};

#define ICollection_iid "Interfaces.ICollection/1.0"
Q_DECLARE_INTERFACE(ICollection, ICollection_iid)
