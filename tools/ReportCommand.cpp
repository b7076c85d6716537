/*
 * Runs one report request from start to finish. The inputs are read once into a Report, and each
 * output asked for is then made from that same object: HTML and CSV go through write(), which
 * feeds an OutputFile and commits it at the end, while the PDF writer is given its path directly.
 * An unreadable progress file only changes the exit value, whereas a missing course or output
 * throws before anything is read.
 */
#include "ReportCommand.h"

#include "ProgressReport.h"
#include "ReportCsv.h"
#include "ReportHtml.h"
#include "ReportPdf.h"
#include "ReportTexts.h"

#include "platform/RegularFile.h"

#include <tallyboard/AutomationError.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace tallyboard::report {

namespace {

// A title as part of a file name: no separator, no control character, no leading dot.
QString fileNamePart(const QString& title)
{
    // A title of only dots and spaces ends up empty here and becomes "report". The cut is at 120
    // UTF-16 units, before the day and the suffix are added.
    QString part;
    for (const QChar c : title)
        part += (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) ? u'-' : c;
    part = part.trimmed();
    while (part.startsWith(u'.'))
        part.remove(0, 1);
    if (part.size() > 120)
        part.truncate(120);
    return part.isEmpty() ? QStringLiteral("report") : part;
}

void write(const QString& path, const QStringList& reads, const std::function<void(const ByteSink&)>& make)
{
    // The commit comes after make has returned, so a writer that throws leaves the output
    // uncommitted.
    OutputFile out(path, reads);
    make([&](const QByteArray& bytes) { out.write(bytes); });
    out.commit();
}

} // namespace

QString outputPath(const QString& path, const QString& courseTitle, const QDate& day, const QString& suffix)
{
    // A path that does not exist yet is no folder, so it is taken as the file's own name.
    if (!QFileInfo(path).isDir())
        return path;
    return QDir(path).filePath(fileNamePart(courseTitle) + u' ' + day.toString(Qt::ISODate) + u'.' + suffix);
}

int runReport(const ReportCommand& command)
{
    if (command.courseFile.isEmpty())
        throw AutomationError(AutomationError::InvalidArgument, QStringLiteral("report needs --course COURSE.json"));
    if (command.html.isEmpty() && command.pdf.isEmpty() && command.csv.isEmpty())
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("report needs an output: --html FILE, --pdf FILE or --csv FILE"));
    // Progress on a terminal only: a log that a script keeps gets the faults alone.
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    const Report report = readReport({command.courseFile, command.toolsFolder, command.progressFiles},
                                     [terminal](int done, int all) {
                                         // With 25 learners this prints at 10, 20 and 25; the
                                         // carriage return rewrites the same line, and the last
                                         // call ends it.
                                         if (terminal && (done % 10 == 0 || done == all))
                                             std::fprintf(stderr, "\r%s%s", qUtf8Printable(ReportTexts::reading(done, all)),
                                                          done == all ? "\n" : "");
                                     });
    int unreadable = 0;
    for (const Learner& learner : report.learners)
        if (!learner.unreadable.isEmpty()) {
            ++unreadable;
            std::fprintf(stderr, "tallyboard-progress: %s\n",
                         qUtf8Printable(ReportTexts::unreadable(learner.unreadable)));
        }

    QStringList reads = QStringList{command.courseFile} + command.progressFiles + programFiles();
    if (!command.toolsFolder.isEmpty())
        reads << command.toolsFolder + QStringLiteral("/Tallyboard/tallyboard.cfg");
    const QLocale locale;
    // The day comes from the report, so all file names agree even when the work runs past
    // midnight.
    const QDate day = report.made.date();
    if (!command.html.isEmpty())
        write(outputPath(command.html, report.course.title, day, QStringLiteral("html")), reads,
              [&](const ByteSink& sink) { writeHtml(report, locale, sink); });
    if (!command.csv.isEmpty())
        write(outputPath(command.csv, report.course.title, day, QStringLiteral("csv")), reads,
              [&](const ByteSink& sink) { writeCsv(report, sink); });
    if (!command.pdf.isEmpty())
        writePdf(report, locale, outputPath(command.pdf, report.course.title, day, QStringLiteral("pdf")), reads);
    return unreadable > 0 ? 1 : 0;
}

} // namespace tallyboard::report
