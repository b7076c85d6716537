#pragma once

#include <QString>

namespace tallyboard::host {

// tallyboard-host --new-skin DIR: a starter skin in DIR/Tallyboard/: a tallyboard.cfg with every
// setting, each under a comment of what it changes, the kind of value it takes and the value it
// starts with (the sample skin's layout and fonts, in plain colours), its toolbar file, and plain
// pictures of the sizes the window draws them at (no double-size ones, so nothing stale is copied
// along). Refuses a DIR that holds a Tallyboard folder already. Throws AutomationError.
void writeNewSkin(const QString& folder);

} // namespace tallyboard::host
