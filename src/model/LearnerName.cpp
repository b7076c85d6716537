/*
 * Finds a learner's name in a path by scanning backwards for its last two slashes.
 */
#include "LearnerName.h"

#include <tallyboard/AutomationError.h>

namespace tallyboard {

QString learnerNameFromPath(const QString& path)
{
    // Positions count from 1, 0 meaning not found: "/data/ann/p.txt" gives 10 and 6, so three
    // characters from index 6, "ann".
    qsizetype endSeparator = 0;
    qsizetype startSeparator = 0;
    for (qsizetype position = path.size() - 1; position >= 1; --position) {
        if (path.at(position - 1) != u'/')
            continue;
        if (endSeparator == 0) {
            endSeparator = position;
        } else {
            startSeparator = position;
            break;
        }
    }
    if (endSeparator == 0)
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("The path \"%1\" names no folder of a learner").arg(path));
    return path.mid(startSeparator, endSeparator - startSeparator - 1);
}

} // namespace tallyboard
