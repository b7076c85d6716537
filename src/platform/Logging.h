#pragma once

#include <QLoggingCategory>

#include <exception>

// The tool's log, off by default: QT_LOGGING_RULES="tallyboard.debug=true" turns it on. It tells a
// host's developer why a hover or a click did nothing: every failure a handler swallows is logged.
Q_DECLARE_LOGGING_CATEGORY(lcTallyboard)

namespace tallyboard {

// A failure the handler named where ends, as the tool's rules say, without a trace elsewhere.
void logSwallowed(const char* where, const std::exception& failure);

} // namespace tallyboard
