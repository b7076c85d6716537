#pragma once

#include <QJsonDocument>
#include <QString>
#include <QStringList>

// A progress file as JSON, readable and written by hand (README.md, "Progress files"):
// {"position": "1.3.2.4", "items": [{"key": "1.1.1.1", "lastDate": "2026-11-02T18:30:00",
// "totalSeconds": 95}, ...]}. Failures throw AutomationError: 53 for a file that is not there,
// 13 for a member of the wrong type, 5 for anything else a description gets wrong.
namespace tallyboard {

// The file as a description. A record the header names that cannot be read (or described) is left
// out, with a line naming it appended to leftOut; the header itself must be readable.
QJsonDocument describe(const QString& file, QStringList& leftOut);
// The same, for a file whose records must all be there: the first record left out throws.
QJsonDocument describe(const QString& file);

// Writes the file the description describes: the position as record 2 when there is one, then the
// items in order, all of them listed in the header.
void makeFromDescription(const QJsonDocument& description, const QString& file, const QStringList& reads = {});

// The JSON document of a description file.
QJsonDocument readDescriptionFile(const QString& path);

// A description lists at most 27 items of a few lines each: a file much larger is no description.
constexpr qint64 MaxDescriptionBytes = 64 * 1024;

} // namespace tallyboard
