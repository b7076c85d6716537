#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A progress report's figures: the course's units, lessons and tools as the window shows them, and
// for each learner what the window shows of them, read the window's way (the progress file onto
// the course's menu items, the tool's conversions, Completed with the skin's minimum).
namespace tallyboard::report {

struct ToolLine {
    int item = 0; // position in the course, from 0
    QString key;
    QString title;
};

struct LessonLine {
    int item = 0;
    QString key;
    QString title;
    std::vector<ToolLine> tools;
};

struct UnitLine {
    int item = 0;
    QString key;
    QString title;
    qint16 number = 0;
    std::vector<LessonLine> lessons;
    int toolCount() const;
};

struct CourseOutline {
    QString title;
    std::vector<UnitLine> units;
    int itemCount = 0;
};

// What the window shows of one item for one learner.
struct ItemValues {
    double seconds = 0;
    qint32 minutes = 0; // a lesson's TotalMinutes; a tool's whole minutes of its seconds
    QDateTime lastDate; // invalid: none
    bool entered = false;
    bool completed = false; // a tool
};

struct Learner {
    QString name;
    QString file;
    // Why the file could not be read at all; the learner is then named and has no figures.
    QString unreadable;
    // What the window would report of its reading, step by step.
    QStringList faults;
    std::vector<ItemValues> items; // by course position
};

// A unit's figures for one learner: its tools completed of its tools, its study time (its tools'
// seconds together, as the table for a spreadsheet holds them), and whether it counts as entered.
struct UnitSummary {
    int completed = 0;
    int tools = 0;
    double seconds = 0;
    bool entered = false;
};
UnitSummary summaryOf(const UnitLine& unit, const Learner& learner);

struct Report {
    CourseOutline course;
    qint16 minSecondsForToolComplete = 0;
    QString skinFile; // empty: the sample skin's value
    QDateTime made;
    std::vector<Learner> learners;
};

struct ReportInputs {
    QString courseFile;
    QString toolsFolder; // holds Tallyboard/tallyboard.cfg; empty: the sample skin's value
    QStringList progressFiles;
};

// A class may have this many learners.
constexpr int MaxLearners = 10000;

// Throws AutomationError for a course or skin that cannot be read, and for no or too many
// progress files; a progress file that cannot be read is named in its learner. done(n, all) is
// called after each learner.
Report readReport(const ReportInputs& inputs, const std::function<void(int done, int all)>& done = {});

// The value of MinSecondsForToolComplete in the sample skin.
qint16 sampleMinSecondsForToolComplete();

} // namespace tallyboard::report
