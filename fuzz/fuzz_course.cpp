// The reference host's course reader on any bytes.
#include "CourseFile.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        tallyboard::host::readCourse(tallyboard::fuzz::bytesOf(data, size), QStringLiteral("fuzz"));
    } catch (const AutomationError&) {
    }
    return 0;
}
