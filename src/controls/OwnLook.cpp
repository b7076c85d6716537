/*
 * Switches off the two backgrounds Qt can fill before a widget paints itself, and marks a font's
 * properties as all set.
 */
#include "OwnLook.h"

#include <QEvent>
#include <QWidget>

namespace tallyboard {

void keepOwnBackground(QWidget* widget)
{
    widget->setAttribute(Qt::WA_StyledBackground, false);
    widget->setAutoFillBackground(false);
}

void keepOwnBackgroundAfter(QWidget* widget, const QEvent* event)
{
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        keepOwnBackground(widget);
}

QFont wholeFont(const QFont& font)
{
    QFont whole = font;
    // The values stay as they are; just the record of which were set changes.
    whole.setResolveMask(QFont::AllPropertiesResolved);
    return whole;
}

} // namespace tallyboard
