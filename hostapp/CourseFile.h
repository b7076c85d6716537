#pragma once

#include "MenuData.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace tallyboard::host {

// A course as the host reads it from its course file: its title and its menu items in course order.
struct Course {
    QString title;
    std::unique_ptr<MenuCollection> items;
};

// Reads a course file (the format is in README.md, "Course files"). A course is read whole or not
// at all: every fault throws AutomationError, whose description names the file, the item (position
// and ToolId) and the member. Numbers: 52 for an empty path, 53 for a file that cannot be read,
// 13 for a value of the wrong type, 5 for anything else the course gets wrong.
Course readCourseFile(const QString& path);

// A course at the keys' limit (255 units of 255 lessons, about 65,000 items of a line each) takes
// about 7 MB: a course file may be 16 MiB, no more (6 for a larger one, 53 for one that is no
// regular file).
constexpr qint64 MaxCourseFileBytes = 16 * 1024 * 1024;
// The same for the file's bytes; nameForMessages stands for the file in descriptions.
Course readCourse(const QByteArray& json, const QString& nameForMessages);
// The same through QJsonDocument alone, which readCourse leaves the texts to that its own reading
// of the plain form does not take; the two give the same course or the same failure.
Course readCourseDocument(const QByteArray& json, const QString& nameForMessages);

} // namespace tallyboard::host
