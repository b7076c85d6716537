#pragma once

#include <QFontMetrics>
#include <QList>
#include <QString>
#include <QStringList>

// Tab stops of a tree control's node texts (parseTabStops reads them from a setting's text),
// measured from the left edge of the tree's node area, not from each node's indented text. A tab
// moves the text on to the first stop right of where the text before it ends; past the last stop,
// to the next multiple of four average character widths at least one character clear of the text.
namespace tallyboard {

// The x of each tab-separated piece of text, which starts at start; origin is where position 0
// of the stops lies, in the same coordinates.
QList<int> tabbedTextColumns(const QStringList& pieces, const QFontMetrics& metrics, int start, int origin,
                             const QList<int>& stops);

} // namespace tallyboard
