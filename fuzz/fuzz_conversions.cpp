// The text conversions of settings and menu members: parseRgb, the typed conversions and
// leadingNumber, each piece of the input through each of them.
#include "config/ConfigFile.h"
#include "FuzzSupport.h"
#include "platform/Conversions.h"

using namespace tallyboard;

namespace {

template <typename Convert> void attempt(Convert convert)
{
    try {
        convert();
    } catch (const AutomationError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const QString& piece : fuzz::piecesOf(data, size)) {
        attempt([&] { parseRgb(piece); });
        attempt([&] { toInt16(piece); });
        attempt([&] { toInt32(piece); });
        attempt([&] { toFlag(piece); });
        attempt([&] { toSingle(piece); });
        attempt([&] { leadingNumber(piece); });
    }
    return 0;
}
