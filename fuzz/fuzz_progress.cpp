// A progress file read as the tool reads it onto the sample course's menu data. The tool's own
// reading is a private step of its window, so this drives the same public functions in the same
// order: the header, the position record and its keys, then each item record named by the header.
#include "CourseFile.h"
#include "FuzzSupport.h"
#include "model/MenuItems.h"
#include "model/ProgressFile.h"
#include "model/Utils.h"
#include "platform/Conversions.h"
#include "platform/MemberAccess.h"

using namespace tallyboard;

namespace {

template <typename Work> void step(Work work)
{
    try {
        work();
    } catch (const AutomationError&) {
    }
}

QString withoutTrailingSpaces(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const host::Course course = host::readCourseFile(QStringLiteral(SAMPLE_COURSE_FILE));
    const QString path = fuzz::scratchDir().filePath(QStringLiteral("progress.dat"));
    fuzz::writeFile(path, fuzz::bytesOf(data, size));

    ProgressFile file;
    if (!file.open(path))
        std::abort();
    if (file.length() == 0)
        return 0;

    ProgressHeader header;
    step([&] { header = file.readHeader(); });
    QString positionKey;
    step([&] { positionKey = file.readRecord(header.PositionRecord).ItemKey; });
    const QString unitKey = Utils::UnitKeyFromKey(positionKey);
    Utils::LessonKeyFromKey(positionKey);
    step([&] { Utils::UnitNumberFromKey(positionKey); });

    for (qint16 number : header.ItemRecord) {
        if (number == 0)
            break;
        step([&] {
            const ProgressRecord record = file.readRecord(number);
            const QDateTime lastDate = dateFromOle(record.LastDate);
            QObject* item = menuCollection(course.items.get()).Item(withoutTrailingSpaces(record.ItemKey));
            writeMember(item, "TotalSeconds", record.TotalSeconds);
            writeMember(item, "LastDate", lastDate);
            writeMember(item, "Entered", true);
        });
    }
    // Whether the position's unit is entered yet, as the tool asks before its own check.
    step([&] { toFlag(readMember(menuCollection(course.items.get()).Item(unitKey), "Entered")); });
    return 0;
}
