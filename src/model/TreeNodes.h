#pragma once

#include "config/SkinSettings.h"

#include <QDate>
#include <QLocale>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// What the trees' nodes show, from the menu data and the appearance record: plain values, which
// the window turns into nodes.
namespace tallyboard {

struct NodeDescription {
    // A tool's parent is the last lesson's key, even when no lesson came before it: an empty key
    // names no node, so adding it fails and ends the fill. None for a node at the top.
    std::optional<QString> parentKey;
    QString key;
    QString text; // with the tab characters that place its columns
    qint32 foreRGB = 0;
    qint32 backRGB = 0; // NoColor: none of its own
    qint16 fontSize = 0;
    bool bold = false;
    // For assistive technology: what the colours tell (entered, completed), in the learner's
    // language. Its name is said from the text when it is asked for (spokenLessonTreeNode).
    QString accessibleDescription;
};

using NodeSink = std::function<void(const NodeDescription&)>;

// The unit tree's nodes, one per unit in collection order, each given to sink as it is made. A unit
// whose lessons have all been entered counts as entered from now on: that is written onto its
// item. A failing read ends the walk with its AutomationError, after the nodes before it.
void describeUnitNodes(QObject* menuData, const SkinLook& look, const NodeSink& sink);

// The lesson tree's nodes for one unit: its lessons with their study time, each followed by its
// tools with their last date and study time once completed ("N/A" when never entered).
void describeLessonNodes(QObject* menuData, qint16 unit, const SkinLook& look, const QLocale& locale,
                         const NodeSink& sink);

// A study time as the lesson tree shows it ("01 Hr 05 Min" in English), its words taken apart once.
class StudyTimeFormat {
public:
    StudyTimeFormat();
    void append(QString& text, qint32 totalMinutes) const;
    QString text(qint32 totalMinutes) const
    {
        QString made;
        append(made, totalMinutes);
        return made;
    }

private:
    std::array<QString, 3> m_pieces;
    bool m_minutesFirst = false;
};

// The locale's short dates of the tools. A learner's tools share few dates, and the locale
// formats each one anew, so the last one is kept.
class ShortDates {
public:
    explicit ShortDates(const QLocale& locale)
        : m_locale(locale)
    {
    }
    // A tool that never received a date shows none.
    QString of(const QVariant& lastDate);

private:
    const QLocale& m_locale;
    QDate m_date;
    QString m_text;
};

// What stands beside a tool the learner has not entered.
QString notAvailableText();

// What assistive technology is told of a unit beside its name: whether it is the chosen one and
// whether it has been entered.
QString unitDescription(bool chosen, bool entered);

// A lesson tree node's text as a screen reader says it, without the tabs: a lesson (depth 0) as
// its number, title and study time; a tool (depth 1) as its title, "studied" with its date and
// "study time" with its time.
QString spokenLessonTreeNode(const QString& text, int depth);

// The trees' names for assistive technology; the lesson tree's names the chosen unit, when there
// is one.
QString unitTreeName();
QString lessonTreeName(const QString& unitTitle = {});

} // namespace tallyboard
