/*
 * Runs one straight pipeline: find a browser, open the output, write the page, start the browser
 * on it, check what it left, copy that to the output. Each stage needs the one before, and a
 * failed check leaves by an AutomationError, so the final commit is reached only with a result
 * that begins like a PDF. The page, the browser's profile and the printed file lie in one
 * QTemporaryDir, which removes them when the function ends, by an exception too.
 */
#include "ReportPdf.h"

#include "platform/RegularFile.h"

#include <tallyboard/AutomationError.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <unistd.h>

namespace tallyboard::report {

namespace {

// A learner's part of a class of a thousand takes the browser well under a second.
constexpr int PrintMilliseconds = 10 * 60 * 1000;
// Read back in pieces: a class's PDF may be larger than is worth holding twice.
constexpr qint64 CopyPiece = 1 << 20;

} // namespace

QString chromiumExecutable()
{
    // The first name found on the PATH wins: with chromium-browser and google-chrome both
    // installed, chromium-browser is used.
    for (const char* name : {"chromium", "chromium-browser", "google-chrome"})
        if (const QString found = QStandardPaths::findExecutable(QLatin1String(name)); !found.isEmpty())
            return found;
    return {};
}

void writePdf(const Report& report, const QLocale& locale, const QString& output, const QStringList& reads)
{
    const QString browser = chromiumExecutable();
    if (browser.isEmpty())
        throw AutomationError(AutomationError::FileNotFound,
                              QStringLiteral("A PDF is printed by Chromium, which is not installed "
                                             "(Debian: apt install chromium)"));
    OutputFile out(output, reads); // its checks before the work
    QTemporaryDir work;
    if (!work.isValid())
        throw AutomationError(AutomationError::BadFileName,
                              QStringLiteral("No temporary folder for the PDF: %1").arg(work.errorString()));
    const QString page = work.filePath(QStringLiteral("report.html"));
    const QString printed = work.filePath(QStringLiteral("report.pdf"));
    {
        // The block ends the page's writer, after its commit, before Chromium is started on the
        // same path.
        OutputFile html(page);
        writeHtml(report, locale, [&](const QByteArray& bytes) { html.write(bytes); });
        html.commit();
    }

    QStringList arguments{QStringLiteral("--headless"),
                          QStringLiteral("--disable-gpu"),
                          QStringLiteral("--no-first-run"),
                          QStringLiteral("--disable-extensions"),
                          QStringLiteral("--disable-background-networking"),
                          QStringLiteral("--disable-component-update"),
                          QStringLiteral("--user-data-dir=") + work.filePath(QStringLiteral("profile")),
                          QStringLiteral("--no-pdf-header-footer"),
                          QStringLiteral("--print-to-pdf=") + printed,
                          QUrl::fromLocalFile(page).toString()};
    // Chromium will not start its sandbox for root; the page is ours, with no script and nothing
    // fetched.
    if (::geteuid() == 0)
        arguments.prepend(QStringLiteral("--no-sandbox"));
    QProcess chromium;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), work.path()); // its crash and cache folders
    chromium.setProcessEnvironment(environment);
    chromium.setProcessChannelMode(QProcess::MergedChannels);
    chromium.start(browser, arguments);
    // A browser that does not start skips the long wait; one that started has 600,000 ms, ten
    // minutes, before this turns false.
    const bool finished = chromium.waitForStarted() && chromium.waitForFinished(PrintMilliseconds);
    // Standard error is merged in, so the browser's complaints are here too; the last 2000 bytes
    // are kept for the message below.
    const QByteArray said = chromium.readAll().right(2000);
    if (!finished) {
        // Waits again after the kill, so that the process has ended before the temporary folder is
        // removed.
        chromium.kill();
        chromium.waitForFinished();
    }
    QFile pdf(printed);
    // The exit code is only quoted, not tested: a normal end, a file that opens and its first five
    // bytes decide. peek() leaves the position at 0, so the copy below still begins with them.
    if (!finished || chromium.exitStatus() != QProcess::NormalExit || !pdf.open(QIODevice::ReadOnly) ||
        pdf.peek(5) != "%PDF-")
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("Chromium did not print the PDF (%1): %2")
                                  .arg(finished ? QStringLiteral("exit status %1").arg(chromium.exitCode())
                                                : QStringLiteral("it did not finish"),
                                       QString::fromLocal8Bit(said).trimmed()));
    while (!pdf.atEnd())
        out.write(pdf.read(CopyPiece));
    out.commit();
}

} // namespace tallyboard::report
