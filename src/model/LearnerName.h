#pragma once

#include <QString>

namespace tallyboard {

// The learner's name is the folder that holds the progress file: the text between the last two
// separators, leaving the last character out of the search. Throws AutomationError 5 for a path
// that names no folder.
QString learnerNameFromPath(const QString& path);

} // namespace tallyboard
