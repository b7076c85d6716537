// The learner's progress data file: read at start-up onto the host's menu items.
#include "window/frmTallyboard.h"

namespace tallyboard {

// Not read yet: the reader of the progress file arrives with the course model.
bool frmTallyboard::UpdateProgressData(const QString&, QObject*)
{
    return false;
}

} // namespace tallyboard
