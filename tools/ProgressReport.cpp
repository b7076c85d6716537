/*
 * Builds a report on several learners of one course. The course becomes an outline of units,
 * lessons and tools, each line holding the zero-based index of its item. Each progress file is
 * then read onto items of its own, and the resulting figures are copied into a list with the same
 * indexes, which is how summaryOf joins outline and learner. A learner whose file cannot be read
 * stays in the report with a reason and an empty list, while a failure with the course or the skin
 * ends the whole report.
 */
#include "ProgressReport.h"

#include "CourseFile.h"
#include "MenuData.h"

#include "config/ConfigFile.h"
#include "config/SkinSettings.h"
#include "config/TextFile.h"
#include "model/ItemKeys.h"
#include "model/LearnerName.h"
#include "model/MenuItems.h"
#include "model/ProgressData.h"
#include "platform/Conversions.h"
#include "platform/RegularFile.h"

#include <tallyboard/AutomationError.h>

#include <QFileInfo>

#include <map>

namespace tallyboard::report {

namespace {

using host::MenuCollection;
using host::MenuItem;

// Indexes in the report start at 0, the collection's positions at 1. The cast relies on the
// collection holding MenuItem objects.
MenuItem* itemAt(const MenuCollection& items, int index)
{
    return static_cast<MenuItem*>(items.Item(index + 1));
}

// Units in the order of their items; each unit's lessons and tools are the items of its number, in
// course order, as the lesson tree takes them. A tool before any lesson of its unit ends the
// unit there, as it ends the lesson tree's fill.
CourseOutline outlineOf(const host::Course& course)
{
    CourseOutline outline;
    outline.title = course.title;
    const MenuCollection& items = *course.items;
    outline.itemCount = items.Count();
    std::map<int, std::size_t> unitOfNumber;
    // All units are gathered before any lesson is placed, so a lesson listed ahead of its unit
    // item still finds its unit.
    for (int i = 0; i < outline.itemCount; ++i) {
        const MenuItem* item = itemAt(items, i);
        if (item->ItemType() != UnitItem)
            continue;
        const int number = keys::unitFromIndexKey(item->IndexKey());
        outline.units.push_back({i, item->ToolId(), item->Title(), qint16(number), {}});
        // Keeps the first unit of a number; a later one with the same number does not replace it.
        // An index is stored because a pointer would not survive the growth of the vector.
        unitOfNumber.try_emplace(number, outline.units.size() - 1);
    }
    std::map<int, bool> cutShort;
    for (int i = 0; i < outline.itemCount; ++i) {
        const MenuItem* item = itemAt(items, i);
        const int number = keys::unitFromIndexKey(item->IndexKey());
        const auto unit = unitOfNumber.find(number);
        // Items whose number has no unit item are dropped. Once a unit is cut short, its later
        // lessons are dropped too: a tool followed by a lesson leaves the unit with no lessons at
        // all.
        if (unit == unitOfNumber.end() || cutShort[number])
            continue;
        // The reference stays good because no unit is added in this loop.
        std::vector<LessonLine>& lessons = outline.units[unit->second].lessons;
        if (item->ItemType() == LessonItem) {
            lessons.push_back({i, item->ToolId(), item->Title(), {}});
        } else if (item->ItemType() == ToolItem) {
            if (lessons.empty())
                cutShort[number] = true;
            else
                lessons.back().tools.push_back({i, item->ToolId(), item->Title()});
        }
    }
    // Units that share a number show the same lessons in the window; the report gives them to
    // the first.
    for (UnitLine& unit : outline.units)
        if (outline.units[unitOfNumber[unit.number]].item != unit.item)
            unit.lessons.clear();
    return outline;
}

// Returns the threshold and hands back through skinFile the path it came from. Errors in the
// skin's content keep their number and gain that path.
qint16 minSecondsOfSkin(const QString& toolsFolder, QString& skinFile)
{
    skinFile = fileInFolder(toolsFolder + QStringLiteral("/Tallyboard/"), QStringLiteral("tallyboard.cfg"));
    TextFile file;
    if (!file.open(skinFile))
        throw AutomationError(AutomationError::FileNotFound,
                              QStringLiteral("The skin could not be read: %1").arg(file.errorString()));
    SettingsTable settings;
    SkinLook look;
    try {
        readSettings(file, settings);
        readSkinLook(settings, look);
    } catch (const AutomationError& error) {
        throw AutomationError(error.number(), QStringLiteral("The skin %1 could not be read: %2")
                                                  .arg(skinFile, error.description()));
    }
    return look.minSecondsForToolComplete;
}

// A path that yields no learner name is no reason to drop the learner: the file name, with its
// extension, serves instead.
QString learnerName(const QString& absolutePath)
{
    try {
        return learnerNameFromPath(absolutePath);
    } catch (const AutomationError&) {
        return QFileInfo(absolutePath).fileName();
    }
}

// The window's figures of one learner: the file read onto fresh items of the course.
Learner readLearner(const QByteArray& courseBytes, const QString& courseFile, const CourseOutline& outline,
                    const QString& path, qint16 minSeconds)
{
    Learner learner;
    learner.file = QFileInfo(path).absoluteFilePath();
    learner.name = learnerName(learner.file);
    // The window's reading makes a missing file; the report only reads.
    if (const QString why = whyNotARegularFile(learner.file); !why.isEmpty()) {
        // Returning here leaves items empty, which summaryOf takes as the sign that there are no
        // figures.
        learner.unreadable = why;
        return learner;
    }
    // Parsed afresh for each learner, since reading progress writes into the items: on shared
    // ones, a learner would inherit times from the one before.
    const host::Course course = host::readCourse(courseBytes, courseFile);
    MenuCollection& items = *course.items;
    ProgressPosition position;
    readProgressData(learner.file, &items, position,
                     [&](const AutomationError& error) { learner.faults << error.description(); });
    // One entry for each course item, units included. The outline came from the same bytes, so its
    // indexes fit this list.
    learner.items.resize(std::size_t(outline.itemCount));
    for (int i = 0; i < outline.itemCount; ++i) {
        const MenuItem* item = itemAt(items, i);
        ItemValues& values = learner.items[std::size_t(i)];
        values.seconds = item->TotalSeconds();
        values.entered = item->Entered();
        values.lastDate = item->LastDate();
        if (item->ItemType() == LessonItem) {
            values.minutes = item->TotalMinutes();
        } else if (item->ItemType() == ToolItem) {
            values.completed = item->Completed(minSeconds);
            // The lesson tree's conversion: seconds beyond 32 bits stop its fill.
            if (roundsIntoInt32(values.seconds))
                values.minutes = toInt32(values.seconds) / 60;
            else
                learner.faults << QStringLiteral("%1: %2 seconds are beyond the window's range")
                                      .arg(item->ToolId())
                                      .arg(values.seconds);
        }
    }
    // A unit whose lessons have all been entered counts as entered, as the unit tree counts it.
    const UnitRuns runs(items);
    for (const UnitLine& unit : outline.units)
        if (!learner.items[std::size_t(unit.item)].entered && runs.entered(unit.number))
            learner.items[std::size_t(unit.item)].entered = true;
    return learner;
}

} // namespace

// Gives 0 for a unit whose number an earlier unit already has, since outlineOf leaves its lessons
// empty.
int UnitLine::toolCount() const
{
    int count = 0;
    for (const LessonLine& lesson : lessons)
        count += int(lesson.tools.size());
    return count;
}

// Adds up seconds, not the minutes of each tool, so remainders are not lost: two tools of 90
// seconds make 180, or 3 minutes, where their whole minutes would make 2. For an unreadable
// learner the summary is returned as set up, before any index is used.
UnitSummary summaryOf(const UnitLine& unit, const Learner& learner)
{
    UnitSummary summary;
    if (learner.items.empty())
        return summary;
    summary.entered = learner.items[std::size_t(unit.item)].entered;
    for (const LessonLine& lesson : unit.lessons)
        for (const ToolLine& tool : lesson.tools) {
            const ItemValues& values = learner.items[std::size_t(tool.item)];
            ++summary.tools;
            summary.completed += values.completed ? 1 : 0;
            summary.seconds += values.seconds;
        }
    return summary;
}

qint16 sampleMinSecondsForToolComplete()
{
    // Fixed at compile time, so it needs no skin file.
    return TALLYBOARD_SAMPLE_MIN_SECONDS;
}

// The number of files is checked before anything is read. Learners come out in the order of the
// given files, including those that could not be read.
Report readReport(const ReportInputs& inputs, const std::function<void(int done, int all)>& done)
{
    if (inputs.progressFiles.isEmpty())
        throw AutomationError(AutomationError::InvalidArgument, QStringLiteral("No progress file given"));
    if (inputs.progressFiles.size() > MaxLearners)
        throw AutomationError(AutomationError::Overflow,
                              QStringLiteral("%1 progress files are more than the %2 a report takes")
                                  .arg(inputs.progressFiles.size())
                                  .arg(MaxLearners));
    Report report;
    report.made = QDateTime::currentDateTime();
    // Without a tools folder no skin is opened, and skinFile stays as Report sets it up.
    report.minSecondsForToolComplete = inputs.toolsFolder.isEmpty()
                                           ? sampleMinSecondsForToolComplete()
                                           : minSecondsOfSkin(inputs.toolsFolder, report.skinFile);
    // Read from disk once: the outline and each learner's items are parsed from these bytes, so
    // they agree even if the file changes meanwhile.
    const QByteArray courseBytes = readRegularFile(inputs.courseFile, host::MaxCourseFileBytes);
    report.course = outlineOf(host::readCourse(courseBytes, inputs.courseFile));
    const int all = int(inputs.progressFiles.size());
    report.learners.reserve(std::size_t(all));
    for (const QString& path : inputs.progressFiles) {
        report.learners.push_back(
            readLearner(courseBytes, inputs.courseFile, report.course, path, report.minSecondsForToolComplete));
        // The callback is optional. It runs after each learner, readable or not, so with 3 files
        // it gets 1, 2 and 3 of 3.
        if (done)
            done(int(report.learners.size()), all);
    }
    return report;
}

} // namespace tallyboard::report
