// The reference host's course reader on any bytes: its own reading of the plain form must give the
// course, or the failure, that QJsonDocument's reading gives.
#include "CourseFile.h"
#include "FuzzSupport.h"

#include <cstdio>

namespace {

using tallyboard::host::Course;

// Puts the whole result of one reading into a single text, so that two readers can be held against
// each other with one comparison: the title and then a line for each item, or the error's number
// and description. A refusal must therefore agree in its wording too. An exception of another type
// is not caught here and ends the run.
QString outcome(Course (*read)(const QByteArray&, const QString&), const QByteArray& json)
{
    try {
        const Course course = read(json, QStringLiteral("fuzz"));
        QStringList lines{course.title};
        for (int position = 1; position <= course.items->Count(); ++position) {
            const tallyboard::host::MenuItem& item = *course.items->itemAt(position);
            // Seventeen significant digits tell two different doubles apart, so a TotalSeconds
            // that differs only in its last bit still shows.
            lines << QStringList{item.ToolId(),
                                 QString::number(item.IndexKey()),
                                 QString::number(item.ItemType()),
                                 item.Title(),
                                 QString::number(item.TotalSeconds(), 'g', 17),
                                 item.LastDate().toString(Qt::ISODateWithMs),
                                 QString::number(item.Entered()),
                                 QString::number(item.TotalMinutes())}
                         .join(u'|');
        }
        return lines.join(u'\n');
    } catch (const AutomationError& error) {
        return QStringLiteral("error %1: %2").arg(error.number()).arg(error.description());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray json = tallyboard::fuzz::bytesOf(data, size);
    // Both readers get the same name for their messages from outcome, so a difference can only
    // come from the reading.
    const QString read = outcome(tallyboard::host::readCourse, json);
    const QString document = outcome(tallyboard::host::readCourseDocument, json);
    if (read != document) {
        std::fprintf(stderr, "the two readings differ:\n%s\n---\n%s\n", qPrintable(read), qPrintable(document));
        std::abort();
    }
    return 0;
}
