// The window's reactions to its exit button. The button's texts name the button; the window has
// only the one and does not look at them.
#include "frmTallyboard.h"

#include "platform/Logging.h"
#include "platform/MousePointer.h"

namespace tallyboard {

void frmTallyboard::RoseExit_ButtonGotFocus(const QString&, const QString&)
{
    if (isEnabled())
        setMousePointer(m_FingerCursor);
}

void frmTallyboard::RoseExit_ButtonLostFocus(const QString&, const QString&)
{
    setMousePointer(MousePointer::Default);
}

void frmTallyboard::RoseExit_ButtonPress(const QString&, const QString&)
{
    try {
        emit UserClose();
    } catch (const std::exception& failure) {
        // The host's answer failed; a button press has nobody to report it to.
        logSwallowed("RoseExit_ButtonPress", failure);
    }
}

} // namespace tallyboard
