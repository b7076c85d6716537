/*
 * Reduces the host's two JSON reports to one set of figures, then judges and prints them. Sizes
 * come from both reports, while failures, calls and the window's state are taken from the end
 * report alone. The reading step leaves the step counts and the seconds at 0, so the caller has to
 * fill them in before the faults or the text are made, as both quote them. Bad input throws while
 * reading; a failed run is instead returned as a list of faults.
 */
#include "SoakVerdict.h"

#include <tallyboard/AutomationError.h>

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tallyboard::soak {

namespace {

constexpr qsizetype CommonFailuresShown = 5;

// Text that does not parse gives a null document and a top-level array is no object, so the one
// isObject() test refuses both.
QJsonObject readReport(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AutomationError(
            AutomationError::FileNotFound,
            QStringLiteral("%1: the report cannot be read (%2)").arg(path, file.errorString()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject())
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("%1: not a host report (%2)").arg(path, error.errorString()));
    return document.object();
}

// A missing member reads as undefined, which is no double, and is refused like a string would be.
// A reported 0 is refused too, since the baseline sizes become divisors in the percentages.
qint64 kibOf(const QJsonObject& report, const char* member, const QString& path)
{
    const QJsonValue value = report.value(QLatin1String(member));
    if (!value.isDouble() || value.toDouble() <= 0)
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("%1: the report has no %2").arg(path, QLatin1String(member)));
    return qint64(value.toDouble());
}

// A failure's message without what differs from step to step.
QString kindOfFailure(QString message)
{
    // Quoted parts go first, so numbers inside quotes vanish with them. For example, a message
    // reading no "a/b" at 12, -30 becomes no "..." at X, Y, and the same failure at another node
    // or point is counted with it.
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
    static const QRegularExpression point(QStringLiteral("-?\\d+, -?\\d+"));
    return message.replace(quoted, QStringLiteral("\"...\"")).replace(point, QStringLiteral("X, Y"));
}

} // namespace

SoakFigures readFigures(const QString& baselineReport, const QString& endReport)
{
    const QJsonObject baseline = readReport(baselineReport);
    const QJsonObject end = readReport(endReport);
    SoakFigures figures;
    figures.baselineKiB = kibOf(baseline, "residentKiB", baselineReport);
    figures.endKiB = kibOf(end, "residentKiB", endReport);
    figures.baselineHeapKiB = kibOf(baseline, "heapKiB", baselineReport);
    figures.endHeapKiB = kibOf(end, "heapKiB", endReport);

    // A report without this array gives an empty one, hence no failed steps.
    const QJsonArray failures = end.value(QLatin1String("script")).toArray();
    figures.failedSteps = failures.size();
    QHash<QString, qsizetype> kinds;
    for (const QJsonValue& failure : failures)
        ++kinds[kindOfFailure(failure[QLatin1String("error")].toString())];
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        figures.commonFailures.append({it.key(), it.value()});
    // The hash yields its keys in no fixed order. Equal counts are therefore ordered by text, so
    // that the same report prints the same list and the cut below keeps the same kinds.
    std::sort(figures.commonFailures.begin(), figures.commonFailures.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    // With fewer kinds than the limit the list keeps its own size; a plain resize would pad it
    // with empty entries.
    figures.commonFailures.resize(std::min(figures.commonFailures.size(), CommonFailuresShown));

    // Once set it stays set: a close call anywhere in the list counts, whatever calls follow it.
    bool closed = false;
    for (const QJsonValue& call : end.value(QLatin1String("calls")).toArray()) {
        const QString name = call[QLatin1String("call")].toString();
        figures.errorReports += name == QLatin1String("ReportError") ? 1 : 0;
        closed = closed || name == QLatin1String("RequestClose") || name == QLatin1String("ReportShutdown");
    }
    figures.toolRunning = end.value(QLatin1String("window")).isObject() && !closed;
    return figures;
}

// Signed: 200000 KiB growing to 210000 gives 5, shrinking to 190000 gives -5.
double residentChangePercent(const SoakFigures& figures)
{
    return 100.0 * double(figures.endKiB - figures.baselineKiB) / double(figures.baselineKiB);
}

// Heap size, failed steps and error reports are printed but do not fail a run.
QStringList soakFaults(const SoakFigures& figures, double residentLimitPercent)
{
    QStringList faults;
    // Shrinking counts as much as growing, and a change of exactly the limit passes: with a limit
    // of 10, both +11 and -11 fail, while 10 does not.
    if (std::abs(residentChangePercent(figures)) > residentLimitPercent)
        faults << QStringLiteral("the resident size changed by %1 % (more than %2 %) after step %3")
                      .arg(residentChangePercent(figures), 0, 'f', 1)
                      .arg(residentLimitPercent)
                      .arg(figures.baselineStep);
    if (!figures.toolRunning)
        faults << QStringLiteral("the tool did not run to the end (its window is gone, or it was closed)");
    return faults;
}

QString describeFigures(const SoakFigures& figures)
{
    // A number is formatted with a minus sign but without a plus, so the plus is added by hand:
    // 2000 to 2050 gives "+2.50 %", 2000 to 1950 gives "-2.50 %".
    const auto change = [](qint64 from, qint64 to) {
        return QStringLiteral("%1%2 %")
            .arg(to >= from ? QStringLiteral("+") : QString())
            .arg(100.0 * double(to - from) / double(from), 0, 'f', 2);
    };
    QString out =
        QStringLiteral("Soak: %1 steps in %2 s\n").arg(figures.steps).arg(figures.seconds, 0, 'f', 1);
    out += QStringLiteral("Resident:    %1 KiB after step %2, %3 KiB at the end: %4\n")
               .arg(figures.baselineKiB)
               .arg(figures.baselineStep)
               .arg(figures.endKiB)
               .arg(change(figures.baselineKiB, figures.endKiB));
    out += QStringLiteral("Heap in use: %1 KiB after step %2, %3 KiB at the end: %4\n")
               .arg(figures.baselineHeapKiB)
               .arg(figures.baselineStep)
               .arg(figures.endHeapKiB)
               .arg(change(figures.baselineHeapKiB, figures.endHeapKiB));
    out += QStringLiteral("The tool's error reports: %1\n").arg(figures.errorReports);
    out += QStringLiteral("Steps the host could not take: %1; the most frequent:\n").arg(figures.failedSteps);
    // Counts are right-aligned to six places. The message goes in last, so a "%1" within it is not
    // taken for a placeholder.
    for (const auto& [kind, count] : figures.commonFailures)
        out += QStringLiteral("  %1 x %2\n").arg(count, 6).arg(kind);
    return out;
}

} // namespace tallyboard::soak
