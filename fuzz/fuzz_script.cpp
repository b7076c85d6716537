// The reference host's script reader, which parses the steps without running them.
#include "FuzzSupport.h"
#include "ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        tallyboard::host::parseScript(QString::fromUtf8(tallyboard::fuzz::bytesOf(data, size)));
    } catch (const AutomationError&) {
    }
    return 0;
}
