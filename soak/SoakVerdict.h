#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The soak run's figures and its verdict, from the host's reports after the baseline step and at
// the end.
namespace tallyboard::soak {

struct SoakFigures {
    int steps = 0;
    int baselineStep = 0;
    double seconds = 0;
    qint64 baselineKiB = 0;
    qint64 endKiB = 0;
    // The heap in use: what the program holds, without what the allocator keeps. Printed only.
    qint64 baselineHeapKiB = 0;
    qint64 endHeapKiB = 0;
    qsizetype failedSteps = 0;
    // The most frequent failures, their node keys and points left out, with their counts.
    QList<QPair<QString, qsizetype>> commonFailures;
    qsizetype errorReports = 0; // the tool's ReportError calls
    bool toolRunning = false;   // its window still there, and no close asked for or done
};

// Throws AutomationError: 53 for a report that cannot be read, 5 for one that is no host report
// or has no resident size.
SoakFigures readFigures(const QString& baselineReport, const QString& endReport);

double residentChangePercent(const SoakFigures& figures);
// What failed the run; empty when it passed.
QStringList soakFaults(const SoakFigures& figures, double residentLimitPercent);
// A few lines of the figures.
QString describeFigures(const SoakFigures& figures);

} // namespace tallyboard::soak
