/*
 * Gets the collection interface by a checked cast, so a null pointer and an object of another kind
 * end in the same error.
 */
#include "MenuItems.h"

#include <tallyboard/AutomationError.h>
#include <tallyboard/ICollection.h>

namespace tallyboard {

ICollection& menuCollection(QObject* menuData)
{
    auto* collection = qobject_cast<ICollection*>(menuData);
    if (!collection)
        throw AutomationError(AutomationError::ObjectRequired, QStringLiteral("There is no menu data"));
    return *collection;
}

} // namespace tallyboard
