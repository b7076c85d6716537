#pragma once

#include <tallyboard/AutomationError.h>

#include <QString>

#include <functional>

namespace tallyboard::testing {

// The number of the AutomationError a call throws, 0 when it throws none.
inline int errorOf(const std::function<void()>& call, QString* description = nullptr)
{
    try {
        call();
        return 0;
    } catch (const AutomationError& error) {
        if (description)
            *description = error.description();
        return error.number();
    }
}

} // namespace tallyboard::testing
