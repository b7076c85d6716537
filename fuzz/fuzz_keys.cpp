// The item key functions, with the invariants their rules guarantee.
#include "FuzzSupport.h"
#include "model/ItemKeys.h"
#include "platform/Conversions.h"

#include <cstring>

using namespace tallyboard;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= 4) {
        qint32 indexKey = 0;
        std::memcpy(&indexKey, data, sizeof indexKey);
        const int unit = keys::unitFromIndexKey(indexKey);
        require(unit >= 0 && unit <= 255);
    }

    const QString key = QString::fromUtf8(fuzz::bytesOf(data, size));
    try {
        const int item = keys::itemFromIndexKey(key);
        require(item >= 0 && item <= 255);
    } catch (const AutomationError&) {
    }

    const bool hasDot = key.contains(u'.');
    try {
        const qint16 unit = keys::unitNumberFromKey(key);
        if (!hasDot)
            require(unit == -1);
    } catch (const AutomationError&) {
        require(hasDot); // only a number after a dot can be out of range
    }

    // Both keep a leading part of the key, its spaces at the ends dropped.
    const QString trimmed = trimSpaces(key);
    const QString unitKey = keys::unitKeyFromKey(key);
    require(trimmed.startsWith(unitKey));
    require(hasDot || unitKey.isEmpty());
    const QString lessonKey = keys::lessonKeyFromKey(key);
    require(trimmed.startsWith(lessonKey));
    require(hasDot || lessonKey.isEmpty());
    return 0;
}
