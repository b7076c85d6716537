#pragma once

// 1440 twips to the inch, at the primary screen's logical resolution (15 at 96 dpi).
namespace tallyboard {

double twipsPerPixelX();
double twipsPerPixelY();

} // namespace tallyboard
