// The picture and cursor loaders on a file holding the input.
#include "FuzzSupport.h"
#include "platform/Pictures.h"

using namespace tallyboard;

// Runs once, before the first input, so the loaders find a GUI application already made.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startApplication<QGuiApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::scratchDir().filePath(QStringLiteral("picture"));
    fuzz::writeFile(path, fuzz::bytesOf(data, size));
    try {
        LoadCursor(path);
    } catch (const AutomationError&) {
    }
    // A try of its own: a file refused as a cursor still reaches the picture loader.
    try {
        LoadPicture(path);
    } catch (const AutomationError&) {
    }
    return 0;
}
