// tallyboard-progress: a learner's progress file as JSON and back.
#include "ProgressDescription.h"

#include "platform/ArgumentNames.h"
#include "platform/RegularFile.h"
#include "platform/StandardStreams.h"

#include <tallyboard/AutomationError.h>
#include <tallyboard/Version.h>

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>
#include <cstdio>

namespace {

// 1 is dump's "some records were left out".
constexpr int Failed = 2;

void printError(const QString& text)
{
    std::fprintf(stderr, "tallyboard-progress: %s\n", qUtf8Printable(text));
}

int dump(const QString& file)
{
    QStringList leftOut;
    const QByteArray json = tallyboard::describe(file, leftOut).toJson(QJsonDocument::Indented);
    if (std::fwrite(json.constData(), 1, json.size(), stdout) != std::size_t(json.size()) ||
        std::fflush(stdout) != 0) {
        printError(QStringLiteral("The description could not be written: %1")
                       .arg(tallyboard::systemError(errno)));
        return Failed;
    }
    for (const QString& line : leftOut)
        printError(line);
    return leftOut.isEmpty() ? 0 : 1;
}

int make(const QString& descriptionFile, const QString& file)
{
    tallyboard::makeFromDescription(tallyboard::readDescriptionFile(descriptionFile), file,
                                    QStringList{descriptionFile} + tallyboard::programFiles());
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const tallyboard::ClosedStreams closed = tallyboard::holdStandardStreams();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tallyboard-progress"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALLYBOARD_VERSION_STRING));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Reads and writes Tallyboard progress files.\n\n"
        "  dump FILE                    prints FILE as a JSON description; exit status 1 when\n"
        "                               records the header names could not be read\n"
        "  make DESCRIPTION.json FILE   writes FILE from a JSON description\n\n"
        "Errors give exit status 2."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("dump or make"));
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("The command's files"),
                                 QStringLiteral("FILE..."));
    // parse(), not process(): a usage error must not exit with 1, which dump gives its own meaning.
    if (!parser.parse(QCoreApplication::arguments())) {
        printError(parser.errorText());
        return Failed;
    }
    if (parser.isSet(help))
        parser.showHelp(0);
    if (parser.isSet(version))
        parser.showVersion();

    if (const QString bad = tallyboard::firstArgumentNotUtf8(argc, argv); !bad.isEmpty()) {
        printError(QStringLiteral("the argument \"%1\" is not UTF-8, and file names are read as UTF-8: rename the "
                                  "file or folder")
                       .arg(bad));
        return Failed;
    }
    const QStringList arguments = parser.positionalArguments();
    const QString command = arguments.value(0);
    try {
        if (command == QLatin1String("dump") && arguments.size() == 2) {
            if (closed.output) {
                printError(QStringLiteral("The description could not be written: standard output is closed"));
                return Failed;
            }
            return dump(arguments.at(1));
        }
        if (command == QLatin1String("make") && arguments.size() == 3)
            return make(arguments.at(1), arguments.at(2));
    } catch (const AutomationError& error) {
        printError(error.description());
        return Failed;
    }
    printError(QStringLiteral("expected \"dump FILE\" or \"make DESCRIPTION.json FILE\" (see --help)"));
    return Failed;
}
