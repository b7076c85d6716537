// tallyboard-progress: a learner's progress file as JSON and back.
#include "ProgressDescription.h"
#include "ReportCommand.h"

#include "platform/ArgumentNames.h"
#include "platform/RegularFile.h"
#include "platform/StandardStreams.h"

#include <tallyboard/AutomationError.h>
#include <tallyboard/Version.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <cerrno>
#include <cstdio>

namespace {

// 1 is dump's "some records were left out".
constexpr int Failed = 2;

void printError(const QString& text)
{
    std::fprintf(stderr, "tallyboard-progress: %s\n", qUtf8Printable(text));
}

// Keeps the two streams apart: the JSON goes to standard output, the lines about records left out
// to standard error, so redirected output holds nothing but the description.
int dump(const QString& file)
{
    QStringList leftOut;
    const QByteArray json = tallyboard::describe(file, leftOut).toJson(QJsonDocument::Indented);
    // fwrite may only fill the buffer, so a full disk can show up as late as the flush; both are
    // tested before the dump counts as written.
    if (std::fwrite(json.constData(), 1, json.size(), stdout) != std::size_t(json.size()) ||
        std::fflush(stdout) != 0) {
        printError(QStringLiteral("The description could not be written: %1")
                       .arg(tallyboard::systemError(errno)));
        return Failed;
    }
    for (const QString& line : leftOut)
        printError(line);
    // Records left out do not stop the dump: the JSON is already printed, and the status 1 tells a
    // script that it is incomplete.
    return leftOut.isEmpty() ? 0 : 1;
}

// Has no failure status of its own: an AutomationError from reading or writing passes through to
// main, which turns it into 2.
int make(const QString& descriptionFile, const QString& file)
{
    tallyboard::makeFromDescription(tallyboard::readDescriptionFile(descriptionFile), file,
                                    QStringList{descriptionFile} + tallyboard::programFiles());
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Comes before anything that may open a file. The system hands out the lowest free descriptor,
    // so with standard output closed the next file opened could become descriptor 1 and receive
    // what is printed. The result is kept for the dump command, which asks it below.
    const tallyboard::ClosedStreams closed = tallyboard::holdStandardStreams();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tallyboard-progress"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALLYBOARD_VERSION_STRING));
    // The report's words and the window's it shares, in the locale's language.
    QTranslator toolWords;
    QTranslator reportWords;
    // A translator is installed only when a file for the locale was found; otherwise the texts
    // stay in their English source form. Both translators live in main, so they last as long as
    // the commands that use them.
    if (toolWords.load(QLocale(), QStringLiteral("tallyboard"), QStringLiteral("_"),
                       QStringLiteral(":/tallyboard/translations")))
        QCoreApplication::installTranslator(&toolWords);
    // Qt asks the translator installed last first, so where both files hold the same phrase this
    // one's wording is used.
    if (reportWords.load(QLocale(), QStringLiteral("tallyboard-progress"), QStringLiteral("_"),
                         QStringLiteral(":/tallyboard-progress/translations")))
        QCoreApplication::installTranslator(&reportWords);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Reads and writes Tallyboard progress files.\n\n"
        "  dump FILE                    prints FILE as a JSON description; exit status 1 when\n"
        "                               records the header names could not be read\n"
        "  make DESCRIPTION.json FILE   writes FILE from a JSON description\n"
        "  report --course COURSE.json [--tools DIR] PROGRESS... --html FILE|--pdf FILE|--csv FILE\n"
        "                               a progress report of one learner or a class, with the\n"
        "                               window's figures; an output that is a folder gets a file\n"
        "                               named after the course and the day; exit status 1 when\n"
        "                               a progress file could not be read (it is named)\n\n"
        "Errors give exit status 2."));
    const QCommandLineOption course(QStringLiteral("course"), QStringLiteral("report: the course file"),
                                    QStringLiteral("COURSE.json"));
    const QCommandLineOption tools(QStringLiteral("tools"),
                                   QStringLiteral("report: the tools folder of the skin, which holds "
                                                  "Tallyboard/tallyboard.cfg (default: the sample skin's "
                                                  "MinSecondsForToolComplete)"),
                                   QStringLiteral("DIR"));
    const QCommandLineOption html(QStringLiteral("html"), QStringLiteral("report: the page"), QStringLiteral("FILE"));
    const QCommandLineOption pdf(QStringLiteral("pdf"), QStringLiteral("report: the printable document"),
                                 QStringLiteral("FILE"));
    const QCommandLineOption csv(QStringLiteral("csv"), QStringLiteral("report: the table for a spreadsheet"),
                                 QStringLiteral("FILE"));
    parser.addOptions({course, tools, html, pdf, csv});
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("dump, make or report"));
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("The command's files"),
                                 QStringLiteral("FILE..."));
    // parse(), not process(): a usage error must not exit with 1, which dump gives its own meaning.
    if (!parser.parse(QCoreApplication::arguments())) {
        printError(parser.errorText());
        return Failed;
    }
    // parse() leaves these two options to the caller. showHelp() and showVersion() end the
    // process, so nothing below runs after them, and help wins when both are given.
    if (parser.isSet(help))
        parser.showHelp(0);
    if (parser.isSet(version))
        parser.showVersion();

    // Takes the raw argv, because the decoded arguments no longer hold the bytes that were not
    // valid. It stands before the commands, so no file is opened under a wrongly decoded name.
    if (const QString bad = tallyboard::firstArgumentNotUtf8(argc, argv); !bad.isEmpty()) {
        printError(QStringLiteral("the argument \"%1\" is not UTF-8, and file names are read as UTF-8: rename the "
                                  "file or folder")
                       .arg(bad));
        return Failed;
    }
    const QStringList arguments = parser.positionalArguments();
    // value(0) gives an empty string for an empty list, so a call without a command reaches the
    // usage message at the end. The command counts as an argument itself: "dump FILE" has size 2,
    // "make" with its two files size 3.
    const QString command = arguments.value(0);
    try {
        if (command == QLatin1String("dump") && arguments.size() == 2) {
            // Asked before the progress file is read, as there would be nowhere to print the
            // result.
            if (closed.output) {
                printError(QStringLiteral("The description could not be written: standard output is closed"));
                return Failed;
            }
            return dump(arguments.at(1));
        }
        if (command == QLatin1String("make") && arguments.size() == 3)
            return make(arguments.at(1), arguments.at(2));
        // mid(1) drops the command and leaves the progress files. With "report --course c.json a b
        // --pdf out.pdf" they are a and b, while the tools, html and csv values are empty strings.
        // The number of files is not tested here. Several neighbouring values are plain strings,
        // so two in the wrong order would still compile.
        if (command == QLatin1String("report"))
            return tallyboard::report::runReport({parser.value(course), parser.value(tools), arguments.mid(1),
                                                  parser.value(html), parser.value(pdf), parser.value(csv)});
    } catch (const AutomationError& error) {
        // One place gives the errors of all three commands the same form and status, so a command
        // can simply throw.
        printError(error.description());
        return Failed;
    }
    // Reached by an unknown command and by a wrong number of files alike: "dump a b" has size 3
    // and matches no branch above.
    printError(QStringLiteral("expected \"dump FILE\", \"make DESCRIPTION.json FILE\" or \"report ...\" (see --help)"));
    return Failed;
}
