// A progress file read as the tool reads it onto the sample course's menu data: the tool's own
// reading step, with its whole-unit rule.
#include "CourseFile.h"
#include "FuzzSupport.h"
#include "model/ProgressData.h"

using namespace tallyboard;

// The whole-unit check shows the busy pointer, which needs a GUI application.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startApplication<QGuiApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const host::Course course = host::readCourseFile(QStringLiteral(SAMPLE_COURSE_FILE));
    const QString path = fuzz::scratchDir().filePath(QStringLiteral("progress.dat"));
    fuzz::writeFile(path, fuzz::bytesOf(data, size));

    ProgressPosition position;
    readProgressData(path, course.items.get(), position, [](const AutomationError&) {});
    return 0;
}
