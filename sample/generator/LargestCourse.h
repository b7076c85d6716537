#pragma once

#include <QByteArray>

// The largest course the keys address, built in code for the benchmarks and the soak run.
namespace tallyboard::sample {

// Its shape: 255 units; unit 1 with 255 lessons of four tools, every other with three of two.
constexpr int LargestCourseUnits = 255;
constexpr int largestCourseLessons(int unit)
{
    return unit == 1 ? 255 : 3;
}
constexpr int largestCourseTools(int unit)
{
    return unit == 1 ? 4 : 2;
}

// The course file (README.md, "Course files"). Unit 1's tools show each of the three tool texts
// (done, entered, N/A); every second lesson of it is entered.
QByteArray largestCourseJson();

// The most items a course file of at most `limit` bytes holds: unit items of one unit number, one
// long run (the unit tree's fill at its largest), and a last lesson, entered.
QByteArray courseAtTheFileLimit(qint64 limit);

} // namespace tallyboard::sample
