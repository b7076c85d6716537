#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tallyboard::report {

// What `tallyboard-progress report` was asked for. An output that names a folder gets a file in it
// named after the course's title and the day.
struct ReportCommand {
    QString courseFile;
    QString toolsFolder;
    QStringList progressFiles;
    QString html;
    QString pdf;
    QString csv;
};

// Makes the outputs. 0 when every progress file was read, 1 when some could not be (each named in
// the report and on standard error); throws AutomationError for the rest.
int runReport(const ReportCommand& command);

// The file an output goes to: `path` itself, or for a folder "<course title> <yyyy-MM-dd>.<suffix>"
// in it, the title's characters that a file name cannot hold replaced.
QString outputPath(const QString& path, const QString& courseTitle, const QDate& day, const QString& suffix);

} // namespace tallyboard::report
