// tallyboard-soak: the soak run's course and script, and its verdict on the host's reports.
// soak/run.sh runs the host between the two.
#include "LargestCourse.h"
#include "ScriptRunner.h"
#include "SoakScript.h"
#include "SoakVerdict.h"

#include <tallyboard/AutomationError.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>

using namespace tallyboard;

namespace {

// Exit status of a verdict that found faults; the run was judged, and did not pass.
constexpr int Failed = 1;
// Exit status when there is no verdict or script at all: bad usage, or an AutomationError from
// either command.
constexpr int Unusable = 2;

void printError(const QString& text)
{
    std::fprintf(stderr, "tallyboard-soak: %s\n", qUtf8Printable(text));
}

// Replaces what the file held. The write is tried only after a successful open, and one that takes
// fewer bytes than given is an error like a failed open.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw AutomationError(AutomationError::BadFileName,
                              QStringLiteral("%1 cannot be written (%2)").arg(path, file.errorString()));
}

// An option left out yields the default declared in main, which goes through the same check. Text
// that is no number, or one too large for an int, clears ok and is refused with the text quoted.
int wholeOption(const QCommandLineParser& parser, const QString& name, int least)
{
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < least)
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("--%1 needs a whole number of at least %2, not \"%3\"")
                                  .arg(name)
                                  .arg(least)
                                  .arg(parser.value(name)));
    return value;
}

// The host reads the script before it starts: what it would refuse, or a step that would end the
// tool, is a fault of this program.
void checkScript(const QString& text, const soak::SoakPlan& plan)
{
    // Reads the text back with the host's own parser, so the count below is of steps as the host
    // sees them, not of lines written.
    const QList<host::ScriptStep> steps = host::parseScript(text);
    const bool ends = std::any_of(steps.begin(), steps.end(), [](const host::ScriptStep& step) {
        using Kind = host::ScriptStep::Kind;
        return step.kind == Kind::Shutdown || step.kind == Kind::Close || step.kind == Kind::PressExit;
    });
    // The two extra steps are the warm-up report and the baseline report: a plan of 10000 steps
    // must parse to 10002.
    if (steps.size() != plan.steps + 2 || ends)
        throw AutomationError(
            AutomationError::InvalidArgument,
            QStringLiteral("the script has %1 steps, not %2 and the two reports, or ends the tool")
                .arg(steps.size())
                .arg(plan.steps));
}

int writeScript(const QCommandLineParser& parser, const QString& folder)
{
    soak::SoakPlan plan;
    // The two lower bounds fit together: with a warm-up of 5 the baseline step is at least 6, and
    // as it must come before the last step, the run needs at least 7.
    plan.steps = wholeOption(parser, QStringLiteral("steps"), soak::SoakWarmUpSteps + 2);
    plan.baselineStep = wholeOption(parser, QStringLiteral("baseline"), soak::SoakWarmUpSteps + 1);
    // Read as an int of at least 0, so the cast keeps the value; seeds above 2147483647 are
    // refused as not whole numbers in range.
    plan.seed = quint32(wholeOption(parser, QStringLiteral("seed"), 0));
    // Equality is refused as well: at least one step has to follow the baseline, or the end report
    // would have nothing to compare.
    if (plan.baselineStep >= plan.steps)
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("--baseline must come before the last step"));
    const QString text = soak::soakScript(plan);
    // Checked before the folder is made, so a refused script leaves no folder or files behind.
    checkScript(text, plan);
    if (!QDir().mkpath(folder))
        throw AutomationError(AutomationError::BadFileName, QStringLiteral("%1 cannot be made").arg(folder));
    writeFile(folder + QStringLiteral("/course.json"), sample::largestCourseJson());
    writeFile(folder + QStringLiteral("/soak.script"), text.toUtf8());
    return 0;
}

// The reports supply the sizes, failures and calls; step counts and seconds come from the options.
// The caller must therefore repeat the --steps and --baseline given to the script command, or the
// printed text names the wrong steps.
int judge(const QCommandLineParser& parser, const QString& baselineReport, const QString& endReport)
{
    soak::SoakFigures figures = soak::readFigures(baselineReport, endReport);
    // The lower bounds are looser than in writeScript because these numbers are merely printed
    // here and no script is built from them.
    figures.steps = wholeOption(parser, QStringLiteral("steps"), 2);
    figures.baselineStep = wholeOption(parser, QStringLiteral("baseline"), 1);
    figures.seconds = parser.value(QStringLiteral("seconds")).toDouble();
    std::fputs(qUtf8Printable(soak::describeFigures(figures)), stdout);
    std::fflush(stdout); // before the faults, on stderr
    const QStringList faults = soak::soakFaults(figures, parser.value(QStringLiteral("limit")).toDouble());
    for (const QString& fault : faults)
        printError(fault);
    // An unreadable report does not get this far: it throws, and main turns that into Unusable.
    return faults.isEmpty() ? 0 : Failed;
}

} // namespace

// Sorts every outcome into three exit statuses: 0 for a written script, a passed verdict or the
// help, Failed for a verdict with faults, Unusable for the rest. AutomationError from either
// command is caught here, so the helpers can throw without printing.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tallyboard-soak"));

    // The help text and the option defaults are both taken from this plan, so a changed default in
    // SoakPlan shows up in each of them.
    const soak::SoakPlan defaults;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "The soak run's inputs and verdict (soak/run.sh runs tallyboard-host between them).\n\n"
            "  script FOLDER                   writes FOLDER/course.json (the largest course) and\n"
            "                                  FOLDER/soak.script (a warm-up of %1 steps, then random\n"
            "                                  ones; the reports %2 after the warm-up and %3 after\n"
            "                                  the baseline step)\n"
            "  verdict BASELINE.json END.json  prints the figures of the host's two reports; exit\n"
            "                                  status 1 when the resident size moved more than the\n"
            "                                  limit or the tool did not run to the end\n\n"
            "Errors give exit status 2.")
            .arg(soak::SoakWarmUpSteps)
            .arg(defaults.warmUpReport, defaults.baselineReport));
    const QCommandLineOption help = parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("steps"), QStringLiteral("The random steps."), QStringLiteral("N"),
         QString::number(defaults.steps)},
        {QStringLiteral("baseline"), QStringLiteral("The step after which the first report is written."),
         QStringLiteral("N"), QString::number(defaults.baselineStep)},
        {QStringLiteral("seed"), QStringLiteral("The random steps' seed."), QStringLiteral("N"),
         QString::number(defaults.seed)},
        {QStringLiteral("seconds"), QStringLiteral("verdict: the run's seconds, to print."),
         QStringLiteral("S"), QStringLiteral("0")},
        {QStringLiteral("limit"), QStringLiteral("verdict: the resident size's largest change, in percent."),
         QStringLiteral("PERCENT"), QStringLiteral("10")},
    });
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("script or verdict"));
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("The command's folder or files"),
                                 QStringLiteral("FILE..."));
    // parse(), not process(): a usage error must not exit with 1, the verdict's "failed".
    if (!parser.parse(QCoreApplication::arguments())) {
        printError(parser.errorText());
        return Unusable;
    }
    // parse() merely records the help option, so it is acted on here. showHelp() ends the process
    // and does not return.
    if (parser.isSet(help))
        parser.showHelp(0);

    const QStringList arguments = parser.positionalArguments();
    // value(0) gives an empty string when there are no arguments, which matches neither command
    // and falls through to the usage error.
    const QString command = arguments.value(0);
    try {
        // The count includes the command word itself: "script FOLDER" is 2, the verdict with its
        // two reports 3.
        if (command == QLatin1String("script") && arguments.size() == 2)
            return writeScript(parser, arguments.at(1));
        if (command == QLatin1String("verdict") && arguments.size() == 3)
            return judge(parser, arguments.at(1), arguments.at(2));
    } catch (const AutomationError& error) {
        printError(error.description());
        return Unusable;
    }
    // Reached for an unknown command and for a known one with the wrong number of files.
    printError(
        QStringLiteral("expected \"script FOLDER\" or \"verdict BASELINE.json END.json\" (see --help)"));
    return Unusable;
}
