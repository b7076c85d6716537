// Filling the unit and lesson trees from the menu data.
#include "window/frmTallyboard.h"

namespace tallyboard {

// The unit tree stays empty until the fills arrive with the course model.
void frmTallyboard::FillUnitTree(QObject*) {}

} // namespace tallyboard
