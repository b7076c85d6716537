// The picture and cursor loaders on a file holding the input; a bitmap the direct reader decodes
// must be, to the pixel, what Qt's reader gives.
#include "FuzzSupport.h"
#include "platform/PlainBitmap.h"
#include "platform/Pictures.h"

#include <QImageReader>

#include <cstdio>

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
    try {
        LoadPicture(path);
    } catch (const AutomationError&) {
    }
    if (const std::optional<QImage> decoded = readPlainBitmap(path)) {
        QImageReader reader(path);
        const QImage expected = reader.read();
        if (expected.isNull() || *decoded != expected || decoded->dotsPerMeterX() != expected.dotsPerMeterX() ||
            decoded->dotsPerMeterY() != expected.dotsPerMeterY()) {
            std::fprintf(stderr, "the direct reader's bitmap is not Qt's: %s\n", qPrintable(reader.errorString()));
            std::abort();
        }
    }
    return 0;
}
