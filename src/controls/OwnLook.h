#pragma once

#include <QFont>

class QEvent;
class QWidget;

// What the skin's controls share to keep a look of their own under a host's style sheet.
namespace tallyboard {

// A sheet's background rule marks a widget for a styled background, which Qt paints before the
// widget's own paint: the skin's controls keep theirs transparent.
void keepOwnBackground(QWidget* widget);
// The same after the events a style's polish comes with (the widget's own polish, a new style).
void keepOwnBackgroundAfter(QWidget* widget, const QEvent* event);

// A font whose every property is its own: a painter completes a font's unset properties from the
// widget's font, which a host's style sheet may have made italic or another family.
QFont wholeFont(const QFont& font);

} // namespace tallyboard
