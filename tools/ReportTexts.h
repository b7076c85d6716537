/*
 * Gives the report's wording as functions that return finished strings, with names, counts and
 * paths already put in, and beside them a share in percent as a number and as text. Nothing is
 * kept between calls: tr() looks a phrase up each time, so a translator has to be installed before
 * a text is asked for, and without one the English source text comes back.
 */
#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QString>

// The report's own words, in the language of the locale (German and Spanish come with it); the
// course's titles and the learners' names stay as they are.
namespace tallyboard::report {

class ReportTexts {
    // Gives tr() to a class that is no QObject. The name in brackets is the context the
    // translations are filed under, so changing it here alone would leave the texts in English.
    Q_DECLARE_TR_FUNCTIONS(ReportTexts)

public:
    static QString title() { return tr("Progress report"); }
    static QString course(const QString& title) { return tr("Course: %1").arg(title); }
    static QString learners(int count, const QString& names)
    {
        // tr() puts the count in for %n and chooses a translation's plural form by it; arg() then
        // fills %1. Three learners give "Learners (3): " and the names.
        return tr("Learners (%n): %1", "the learners the report covers", count).arg(names);
    }
    static QString learner(const QString& name) { return tr("Learner: %1").arg(name); }
    static QString made(const QString& when) { return tr("Made on %1").arg(when); }
    static QString minimumFromSkin(int seconds, const QString& skin)
    {
        return tr("A tool counts as completed after %n seconds of study (MinSecondsForToolComplete of %1).", "",
                  seconds)
            .arg(skin);
    }
    static QString minimumFromSample(int seconds)
    {
        return tr("A tool counts as completed after %n seconds of study: no skin was given, so this is the "
                  "sample skin's MinSecondsForToolComplete.",
                  "", seconds);
    }
    static QString unitTime() { return tr("A unit's study time is its tools' study times together."); }
    static QString progressFile(const QString& path) { return tr("Progress file: %1").arg(path); }
    static QString unreadable(const QString& why) { return tr("The progress file could not be read: %1").arg(why); }
    static QString faults() { return tr("What the window reports of this file:"); }

    static QString classCaption() { return tr("Learners by unit: tools completed of all tools, and study time"); }
    static QString learnerHeading() { return tr("Learner"); }
    static QString allUnits() { return tr("All units"); }
    static QString allLearners() { return tr("All learners"); }
    static QString toolsOf(int completed, int tools)
    {
        return tr("%1 of %2 tools", "tools completed of all tools").arg(completed).arg(tools);
    }

    static QString timeChart() { return tr("Study time per unit"); }
    static QString completionChart() { return tr("Tools completed per unit"); }
    static QString unitsCaption(const QString& name) { return tr("Units of %1").arg(name); }
    static QString unitHeading() { return tr("Unit"); }
    static QString completedHeading() { return tr("Tools completed"); }
    static QString shareHeading() { return tr("Share completed"); }
    static QString studyTimeHeading() { return tr("Study time"); }
    static QString stateHeading() { return tr("State"); }
    static QString lessonsCaption(const QString& unit) { return tr("%1: lessons and tools").arg(unit); }
    static QString itemHeading() { return tr("Lesson or tool"); }
    static QString lastDateHeading() { return tr("Last date"); }
    static QString completed() { return tr("completed"); }
    static QString entered() { return tr("entered"); }
    static QString notEntered() { return tr("not entered"); }
    // The second text is part of the lookup key, so this "none" can be translated apart from
    // another one.
    static QString none() { return tr("none", "no date"); }

    // On standard error, while a class is read.
    static QString reading(int done, int all) { return tr("Reading learner %1 of %2").arg(done).arg(all); }
};

// A whole share in percent, as the language writes it: "60%" in English, "60 %" in German and
// Spanish (with a space that does not break).
inline int percentOf(int part, int whole)
{
    // 100.0 makes the division a floating-point one: 2 of 3 is 66.7 and gives 67. 199 of 200 is
    // 99.5 and gives 100, so 100 does not prove that part equals whole. An empty whole gives 0
    // instead of a division by zero.
    return whole > 0 ? int(qRound(100.0 * part / whole)) : 0;
}
inline QString percentText(const QLocale& locale, int percent)
{
    // The space is the rule and English the exception, so a further language gets it without a
    // change here. The C locale is written like English.
    const bool spaced = locale.language() != QLocale::English && locale.language() != QLocale::C;
    return locale.toString(percent) + (spaced ? QStringLiteral("\u00a0%") : QStringLiteral("%"));
}

} // namespace tallyboard::report
