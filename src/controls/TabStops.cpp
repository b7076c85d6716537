#include "TabStops.h"

#include "platform/Conversions.h"

#include <tallyboard/AutomationError.h>

namespace tallyboard {

namespace {

// Wide enough for a node number before its title.
constexpr int DefaultIntervalCharacters = 4;

} // namespace

QList<int> tabbedTextColumns(const QStringList& pieces, const QFontMetrics& metrics, int start, int end,
                             int origin, const QList<int>& stops)
{
    const int defaultInterval = qMax(1, DefaultIntervalCharacters * metrics.averageCharWidth());
    auto nextStop = [&](int x) {
        for (int stop : stops)
            if (origin + stop > x)
                return origin + stop;
        // Past the stops, at least a character's width clear of the text before the tab.
        const int beyond = x + metrics.averageCharWidth() - origin;
        return origin + (beyond / defaultInterval + 1) * defaultInterval;
    };

    QList<int> columns;
    columns.reserve(pieces.size());
    int x = start;
    // The column just after the last piece with text: as far left as the last piece may go.
    qsizetype firstFree = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            x = nextStop(x + metrics.horizontalAdvance(pieces.at(i - 1)));
            if (!pieces.at(i - 1).isEmpty())
                firstFree = i;
        }
        columns.append(x);
    }
    if (pieces.size() > 1) {
        const int lastWidth = metrics.horizontalAdvance(pieces.last());
        if (columns.last() + lastWidth > end)
            columns.last() = qMax(columns.at(firstFree), qMin(columns.last(), end - lastWidth));
    }
    return columns;
}

} // namespace tallyboard
