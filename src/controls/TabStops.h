#pragma once

#include <QFontMetrics>
#include <QList>
#include <QString>
#include <QStringList>

// Tab stops of a tree control's node texts (parseTabStops reads them from a setting's text),
// measured from the left edge of the tree's node area, not from each node's indented text. A tab
// moves the text on to the first stop right of where the text before it ends; past the last stop,
// to the next multiple of four average character widths at least one character clear of the text.
//
// The last piece of a text, when it would run past the end of the text area, moves left into the
// columns the text leaves empty before it, so that it ends at that edge: a lesson's total after
// its title stays whole in any language and beside a scroll bar. It never moves left of the first
// stop after the text before it, so it never covers that text.
namespace tallyboard {

// The x of each tab-separated piece of text, which starts at start and ends at end at the latest;
// origin is where position 0 of the stops lies, in the same coordinates.
QList<int> tabbedTextColumns(const QStringList& pieces, const QFontMetrics& metrics, int start, int end,
                             int origin, const QList<int>& stops);

} // namespace tallyboard
