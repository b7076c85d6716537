/*
 * Writes swallowed exceptions as debug messages, which the category's QtInfoMsg threshold drops
 * until a logging rule enables them; an AutomationError is logged with its number and description.
 */
#include "Logging.h"

#include <tallyboard/AutomationError.h>

Q_LOGGING_CATEGORY(lcTallyboard, "tallyboard", QtInfoMsg)

namespace tallyboard {

void logSwallowed(const char* where, const std::exception& failure)
{
    if (const auto* automation = dynamic_cast<const AutomationError*>(&failure))
        qCDebug(lcTallyboard, "%s: %d, %s", where, automation->number(), qUtf8Printable(automation->description()));
    else
        qCDebug(lcTallyboard, "%s: %s", where, failure.what());
}

} // namespace tallyboard
