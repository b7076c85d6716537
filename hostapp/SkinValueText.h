#pragma once

#include "config/SkinSettings.h"

#include <QString>

namespace tallyboard::host {

// What a setting of the kind takes, in words: "a whole number from -32768 to 32767".
QString skinValueText(SkinValue kind);

} // namespace tallyboard::host
