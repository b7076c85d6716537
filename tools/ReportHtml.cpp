/*
 * Writes the report as a single HTML page with its style sheet and SVG charts inside it. Writer
 * appends markup to one string and hands it to the sink as UTF-8 whenever a part is finished, so
 * the parts must be made in page order: head, class table when there are several learners, then a
 * section for each learner. A learner's section sums up each unit once and uses those summaries
 * for both charts and the units table, then lists lessons and tools from the learner's items.
 * Figures appear twice, as locale words for the reader and as plain values in attributes for
 * programs.
 */
#include "ReportHtml.h"

#include "ReportTexts.h"

#include "model/TreeNodes.h"

#include <algorithm>

namespace tallyboard::report {

namespace {

// The class names here are the ones Writer puts out, so a name changed in one place must change in
// the other. The state-completed rule adds a tick before the word, and in print each learner
// marked new-page starts on a fresh page.
const char* const Style = R"(
body { font-family: "DejaVu Sans", Arial, sans-serif; color: #1a1a1a; margin: 2em; line-height: 1.35; }
h1 { font-size: 1.6em; margin: 0 0 0.3em; }
h2 { font-size: 1.3em; margin: 1.2em 0 0.4em; border-bottom: 2px solid #2f5d8a; }
h3 { font-size: 1.05em; margin: 1em 0 0.3em; }
p.about { margin: 0.15em 0; }
table { border-collapse: collapse; margin: 0.4em 0 1em; }
caption { text-align: left; font-weight: bold; padding: 0.2em 0; }
th, td { border: 1px solid #8c8c8c; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }
thead th { background: #e3ebf3; }
.class-table td { white-space: nowrap; }
td.number, th.number { text-align: right; }
tr.tool th { font-weight: normal; padding-left: 1.6em; }
tr.lesson th { font-weight: bold; }
.state-completed { font-weight: bold; }
.state-completed::before { content: "\2713\00a0"; }
.state-not-entered { color: #555; }
figure { margin: 0.5em 0 1em; }
figcaption { font-weight: bold; }
svg { max-width: 100%; height: auto; }
svg text { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 12px; fill: #1a1a1a; }
p.alert { border-left: 4px solid #a33; padding-left: 0.5em; }
@media print {
  body { margin: 0; font-size: 9pt; }
  h2 { margin-top: 0; }
  section.learner.new-page { break-before: page; }
  tr { break-inside: avoid; }
  figure { break-inside: avoid; }
}
)";

// Turns <, >, & and the double quote into entities. The single quote is left alone, so an
// attribute that holds such text must be written in double quotes.
QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Up to 15 significant digits with a point in every locale, for the value attributes that programs
// read; 90.5 stays 90.5 on a German page too.
QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

QString isoDate(const QDateTime& date)
{
    return date.toString(Qt::ISODate);
}

// A unit as the unit tree names it.
QString unitName(const UnitLine& unit)
{
    return QString::number(unit.number) + u' ' + unit.title;
}

// Keeps references to the report, the locale and the sink, so all three must outlive it. Text
// collects in m_text until flush() passes it on, and one Writer makes one page.
class Writer {
public:
    Writer(const Report& report, const QLocale& locale, const ByteSink& sink)
        : m_report(report)
        , m_locale(locale)
        , m_sink(sink)
        , m_dates(m_locale)
    {
    }

    // A single learner gets no class table, as its one row would only repeat the learner's own
    // units table.
    void write()
    {
        head();
        if (m_report.learners.size() > 1)
            classTable();
        for (std::size_t i = 0; i < m_report.learners.size(); ++i)
            learnerPart(m_report.learners[i], i);
        m_text += QStringLiteral("</body>\n</html>\n");
        flush();
    }

private:
    // Whole minutes, rounded down: 150 seconds show as 2 minutes. The cap keeps the conversion to
    // qint32 in range for huge sums. Since a unit's seconds are added before rounding, two tools
    // of 90 seconds make 3 minutes in the unit, though each tool alone has 1.
    QString studyTime(double seconds) const
    {
        return m_studyTime.text(qint32(std::min(seconds, 2147483647.0) / 60));
    }

    // Clearing after the sink call is what keeps a part from being written twice. Calls may come
    // at any point between complete appends, since the sink gets the pieces in order and a piece
    // need not be a whole element.
    void flush()
    {
        m_sink(m_text.toUtf8());
        m_text.clear();
    }

    QStringList names() const
    {
        QStringList all;
        for (const Learner& learner : m_report.learners)
            all << learner.name;
        return all;
    }

    void head()
    {
        // The C locale stands for no human language, so the page then declares English.
        const QString language = m_locale.language() == QLocale::C ? QStringLiteral("en") : m_locale.bcp47Name();
        const QString title = ReportTexts::title() + QStringLiteral(": ") + m_report.course.title;
        // All three values go into one arg call, which fills the places in a single pass. A course
        // title with %3 in it therefore stays as it is instead of pulling in the style sheet.
        m_text += QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\">\n<head>\n<meta charset=\"utf-8\">\n"
                                 "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                                 "<title>%2</title>\n<style>%3</style>\n</head>\n<body>\n")
                      .arg(escaped(language), escaped(title), QLatin1String(Style));
        m_text += QStringLiteral("<header>\n<h1>%1</h1>\n").arg(escaped(ReportTexts::title()));
        paragraph(ReportTexts::course(m_report.course.title));
        const QStringList all = names();
        paragraph(ReportTexts::learners(int(all.size()), all.join(QStringLiteral(", "))));
        paragraph(ReportTexts::made(m_locale.toString(m_report.made, QLocale::LongFormat)),
                  QStringLiteral("data-made=\"%1\"").arg(isoDate(m_report.made)));
        const int minimum = m_report.minSecondsForToolComplete;
        paragraph(m_report.skinFile.isEmpty() ? ReportTexts::minimumFromSample(minimum)
                                              : ReportTexts::minimumFromSkin(minimum, m_report.skinFile));
        paragraph(ReportTexts::unitTime());
        m_text += QStringLiteral("</header>\n");
    }

    // The text is escaped here, so callers pass it plain. The attributes are put in as they come
    // and must already be valid markup; the space before them is added here.
    void paragraph(const QString& text, const QString& attributes = {})
    {
        m_text += QStringLiteral("<p class=\"about\"%1>%2</p>\n")
                      .arg(attributes.isEmpty() ? QString() : u' ' + attributes, escaped(text));
    }

    // Completion and study time in one cell, as words and as the figures.
    QString cell(int completed, int tools, double seconds) const
    {
        // The two counts are filled in first because digits cannot bring in a new place marker.
        // The texts follow in one call, so nothing in them is taken for a marker either.
        return QStringLiteral("<td data-completed=\"%1\" data-tools=\"%2\">%3<br><data value=\"%4\">%5</data></td>")
            .arg(completed)
            .arg(tools)
            .arg(escaped(ReportTexts::toolsOf(completed, tools)), numberText(seconds), escaped(studyTime(seconds)));
    }

    // One row per learner and one column per unit, with sums at the right and at the bottom. The
    // sums are collected while the rows are written, so summaryOf runs once for each learner and
    // unit.
    void classTable()
    {
        const auto& units = m_report.course.units;
        m_text += QStringLiteral("<section class=\"class\">\n<table class=\"class-table\">\n<caption>%1</caption>\n"
                                 "<thead><tr><th scope=\"col\">%2</th>")
                      .arg(escaped(ReportTexts::classCaption()), escaped(ReportTexts::learnerHeading()));
        for (const UnitLine& unit : units)
            m_text += QStringLiteral("<th scope=\"col\">%1</th>").arg(escaped(unitName(unit)));
        m_text += QStringLiteral("<th scope=\"col\">%1</th></tr></thead>\n<tbody>\n")
                      .arg(escaped(ReportTexts::allUnits()));
        // Column sums, in the same order as the units; everything is the corner cell where the
        // column of all units meets the row of all learners.
        std::vector<UnitSummary> perUnit(units.size());
        UnitSummary everything;
        for (const Learner& learner : m_report.learners) {
            m_text += QStringLiteral("<tr data-learner=\"%1\"><th scope=\"row\">%2</th>")
                          .arg(escaped(learner.name), escaped(learner.name));
            UnitSummary total;
            for (std::size_t u = 0; u < units.size(); ++u) {
                const UnitSummary summary = summaryOf(units[u], learner);
                m_text += cell(summary.completed, summary.tools, summary.seconds);
                total.completed += summary.completed;
                total.tools += summary.tools;
                total.seconds += summary.seconds;
                perUnit[u].completed += summary.completed;
                perUnit[u].tools += summary.tools;
                perUnit[u].seconds += summary.seconds;
            }
            m_text += cell(total.completed, total.tools, total.seconds) + QStringLiteral("</tr>\n");
            everything.completed += total.completed;
            everything.tools += total.tools;
            everything.seconds += total.seconds;
            // A large class is passed on in pieces of about a million characters, so the whole
            // table is never held at once. The check sits after a finished row.
            if (m_text.size() > 1 << 20)
                flush();
        }
        m_text += QStringLiteral("<tr class=\"totals\"><th scope=\"row\">%1</th>").arg(escaped(ReportTexts::allLearners()));
        for (const UnitSummary& summary : perUnit)
            m_text += cell(summary.completed, summary.tools, summary.seconds);
        m_text += cell(everything.completed, everything.tools, everything.seconds);
        m_text += QStringLiteral("</tr>\n</tbody>\n</table>\n</section>\n");
        flush();
    }

    // A horizontal bar chart, one bar per unit, each with its figure as text beside it.
    void chart(const QString& id, const QString& title, const std::vector<QString>& labels,
               const std::vector<double>& shares, const std::vector<QString>& values, bool track)
    {
        // Pixel sizes: labels fill x from 0 to 220, bars start at 220 and are at most 300 wide,
        // and each unit takes a row 22 high.
        constexpr int Row = 22, LabelWidth = 220, BarWidth = 300;
        // Room for the longest figure beside its bar, at about 7.5 pixels a character of the 12-pixel
        // font: German and Spanish say more than English ("3 von 17 Werkzeugen (18 %)").
        qsizetype longest = 0;
        for (const QString& value : values)
            longest = std::max(longest, value.size());
        // With a longest figure of 10 characters this gives 220 + 300 + 6 + 75 + 8 = 609. The
        // multiplication by 15 comes before the halving, so that integer division does not drop
        // the half pixel of each character.
        const int width = LabelWidth + BarWidth + 6 + int(longest) * 15 / 2 + 8;
        const int height = int(labels.size()) * Row + 8;
        // The same labels and figures as one sentence-like text for the desc element, which screen
        // readers get in place of the drawing. Labels are whole here, though the drawn ones may be
        // shortened.
        QString described;
        for (std::size_t i = 0; i < labels.size(); ++i)
            described += labels[i] + QStringLiteral(": ") + values[i] + QStringLiteral("; ");
        // The id must be unique in the page, because the caption and the description are found
        // through it. The description holds unit titles from the course and is filled in last, so
        // a percent sign with a digit in a title is not taken for a place marker.
        m_text += QStringLiteral("<figure>\n<figcaption id=\"%1-title\">%2</figcaption>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"%3\" height=\"%4\" "
                                 "viewBox=\"0 0 %3 %4\" aria-labelledby=\"%1-title %1-desc\">\n"
                                 "<title>%2</title>\n<desc id=\"%1-desc\">%5</desc>\n")
                      .arg(id, escaped(title))
                      .arg(width)
                      .arg(height)
                      .arg(escaped(described));
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const int y = 4 + int(i) * Row;
            // A share of 0.5 gives a bar of 150 pixels. The clamp keeps a share outside 0 to 1
            // from giving a negative width or running over the figure beside it.
            const int bar = int(qRound(std::clamp(shares[i], 0.0, 1.0) * BarWidth));
            QString label = labels[i];
            // A label of 31 characters or more keeps its first 29 and gets an ellipsis, so none is
            // drawn with more than 30.
            if (label.size() > 30)
                label = label.left(29) + QChar(0x2026);
            m_text += QStringLiteral("<text x=\"0\" y=\"%1\">%2</text>\n").arg(y + 15).arg(escaped(label));
            // The track is a white frame of the full width, drawn before the bar because SVG
            // paints later shapes on top. It shows how much is left to 100 percent; study time has
            // no such upper end and gets no track.
            if (track)
                m_text += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"16\" fill=\"#ffffff\" "
                                         "stroke=\"#555555\"/>\n")
                              .arg(LabelWidth)
                              .arg(y + 2)
                              .arg(BarWidth);
            m_text += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"16\" fill=\"%4\"/>\n")
                          .arg(LabelWidth)
                          .arg(y + 2)
                          .arg(bar)
                          .arg(track ? QStringLiteral("#2e7d32") : QStringLiteral("#2f5d8a"));
            // With a track the figures line up in a column at x 526. Without one each figure
            // follows the end of its own bar, so a bar of 150 has its figure at 376.
            m_text += QStringLiteral("<text x=\"%1\" y=\"%2\">%3</text>\n")
                          .arg(LabelWidth + (track ? BarWidth : bar) + 6)
                          .arg(y + 15)
                          .arg(escaped(values[i]));
        }
        m_text += QStringLiteral("</svg>\n</figure>\n");
    }

    // An unreadable learner gets the heading, the file and the reason, and the section is closed
    // at once. This return must stay ahead of the tables, which look up the learner's items by
    // position.
    void learnerPart(const Learner& learner, std::size_t index)
    {
        // The break also separates the first learner from the class table. A lone learner follows
        // the header on the same page.
        const bool newPage = m_report.learners.size() > 1;
        m_text += QStringLiteral("<section class=\"learner%1\" data-learner=\"%2\">\n<h2>%3</h2>\n")
                      .arg(newPage ? QStringLiteral(" new-page") : QString(), escaped(learner.name),
                           escaped(ReportTexts::learner(learner.name)));
        paragraph(ReportTexts::progressFile(learner.file));
        if (!learner.unreadable.isEmpty()) {
            m_text += QStringLiteral("<p class=\"alert\" role=\"alert\">%1</p>\n</section>\n")
                          .arg(escaped(ReportTexts::unreadable(learner.unreadable)));
            flush();
            return;
        }
        if (!learner.faults.isEmpty()) {
            m_text += QStringLiteral("<p class=\"alert\">%1</p>\n<ul>\n").arg(escaped(ReportTexts::faults()));
            for (const QString& fault : learner.faults)
                m_text += QStringLiteral("<li>%1</li>\n").arg(escaped(fault));
            m_text += QStringLiteral("</ul>\n");
        }
        const auto& units = m_report.course.units;
        // Two passes are needed: the longest study time has to be known before any unit's share of
        // it can be worked out.
        std::vector<UnitSummary> summaries;
        double longest = 0;
        for (const UnitLine& unit : units) {
            summaries.push_back(summaryOf(unit, learner));
            longest = std::max(longest, summaries.back().seconds);
        }
        std::vector<QString> labels, timeValues, completionValues;
        std::vector<double> timeShares, completionShares;
        for (std::size_t u = 0; u < units.size(); ++u) {
            const UnitSummary& summary = summaries[u];
            labels.push_back(unitName(units[u]));
            // Time bars are relative to this learner's longest unit, so 1800 seconds beside a
            // longest of 3600 give 0.5. Bars of two learners are therefore not on the same scale.
            // With no study time at all the shares are 0, which avoids dividing by zero.
            timeShares.push_back(longest > 0 ? summary.seconds / longest : 0);
            timeValues.push_back(studyTime(summary.seconds));
            // Share of the unit's own tools: 3 of 17 is about 0.176, a bar of 53 pixels. A unit
            // without tools counts as 0.
            completionShares.push_back(summary.tools > 0 ? double(summary.completed) / summary.tools : 0);
            completionValues.push_back(ReportTexts::toolsOf(summary.completed, summary.tools) + QStringLiteral(" (") +
                                       percentText(m_locale, percentOf(summary.completed, summary.tools)) + u')');
        }
        // Built from the position in the report, as two learners may share a name and a name may
        // hold characters unfit for an id.
        const QString id = QStringLiteral("learner%1").arg(index + 1);
        chart(id + QStringLiteral("-time"), ReportTexts::timeChart(), labels, timeShares, timeValues, false);
        chart(id + QStringLiteral("-completion"), ReportTexts::completionChart(), labels, completionShares,
              completionValues, true);
        unitsTable(learner, summaries);
        for (std::size_t u = 0; u < units.size(); ++u)
            unitTable(learner, units[u]);
        m_text += QStringLiteral("</section>\n");
        flush();
    }

    // Completed wins over entered, and it counts for tools alone; lessons and units can only be
    // entered or not. The first choice picks the style class and the second the words, so both
    // must test the same conditions in the same order.
    QString stateOf(const ItemValues& values, bool tool) const
    {
        const QString state = tool && values.completed ? QStringLiteral("completed")
                              : values.entered         ? QStringLiteral("entered")
                                                       : QStringLiteral("not-entered");
        const QString words = tool && values.completed ? ReportTexts::completed()
                              : values.entered         ? ReportTexts::entered()
                                                       : ReportTexts::notEntered();
        return QStringLiteral("<td class=\"state-%1\">%2</td>").arg(state, escaped(words));
    }

    // The summaries must be in the order of the course's units, since both are read with the same
    // index.
    void unitsTable(const Learner& learner, const std::vector<UnitSummary>& summaries)
    {
        m_text += QStringLiteral("<table class=\"units\">\n<caption>%1</caption>\n<thead><tr><th scope=\"col\">%2</th>"
                                 "<th scope=\"col\">%3</th><th scope=\"col\">%4</th><th scope=\"col\">%5</th>"
                                 "<th scope=\"col\">%6</th></tr></thead>\n<tbody>\n")
                      .arg(escaped(ReportTexts::unitsCaption(learner.name)), escaped(ReportTexts::unitHeading()),
                           escaped(ReportTexts::completedHeading()), escaped(ReportTexts::shareHeading()),
                           escaped(ReportTexts::studyTimeHeading()), escaped(ReportTexts::stateHeading()));
        const auto& units = m_report.course.units;
        for (std::size_t u = 0; u < units.size(); ++u) {
            const UnitSummary& summary = summaries[u];
            const int percent = percentOf(summary.completed, summary.tools);
            m_text += QStringLiteral("<tr data-unit=\"%1\" data-completed=\"%2\" data-tools=\"%3\"><th scope=\"row\">%4</th>"
                                     "<td class=\"number\">%5</td><td class=\"number\"><data value=\"%6\">%7</data></td>"
                                     "<td class=\"number\"><data value=\"%8\">%9</data></td>")
                          .arg(escaped(units[u].key))
                          .arg(summary.completed)
                          .arg(summary.tools)
                          .arg(escaped(unitName(units[u])), escaped(ReportTexts::toolsOf(summary.completed, summary.tools)))
                          .arg(percent)
                          .arg(escaped(percentText(m_locale, percent)), numberText(summary.seconds),
                               escaped(studyTime(summary.seconds)));
            // stateOf takes the values of an item, so the unit's entered flag is carried over in
            // an otherwise empty one.
            ItemValues unitValues;
            unitValues.entered = summary.entered;
            m_text += stateOf(unitValues, false) + QStringLiteral("</tr>\n");
        }
        m_text += QStringLiteral("</tbody>\n</table>\n");
    }

    // Each lesson row is followed by the rows of its tools. The item numbers from the outline are
    // indexes into the learner's items, so the learner must have been read against this same
    // course.
    void unitTable(const Learner& learner, const UnitLine& unit)
    {
        m_text += QStringLiteral("<table class=\"lessons\" data-unit=\"%1\">\n<caption>%2</caption>\n<thead><tr>"
                                 "<th scope=\"col\">%3</th><th scope=\"col\">%4</th><th scope=\"col\">%5</th>"
                                 "<th scope=\"col\">%6</th></tr></thead>\n<tbody>\n")
                      .arg(escaped(unit.key), escaped(ReportTexts::lessonsCaption(unitName(unit))),
                           escaped(ReportTexts::itemHeading()), escaped(ReportTexts::studyTimeHeading()),
                           escaped(ReportTexts::lastDateHeading()), escaped(ReportTexts::stateHeading()));
        for (const LessonLine& lesson : unit.lessons) {
            const ItemValues& values = learner.items[std::size_t(lesson.item)];
            // A lesson's study time as the lesson tree shows it: its own minutes, once it has some.
            const QString time = values.minutes > 0 ? m_studyTime.text(values.minutes) : QString();
            // The date cell of a lesson stays empty; last dates are shown for tools.
            m_text += QStringLiteral("<tr class=\"lesson\" data-key=\"%1\"><th scope=\"row\">%2</th>"
                                     "<td class=\"number\">%3</td><td></td>")
                          .arg(escaped(lesson.key), escaped(lesson.title), escaped(time));
            m_text += stateOf(values, false) + QStringLiteral("</tr>\n");
            for (const ToolLine& tool : lesson.tools) {
                const ItemValues& tv = learner.items[std::size_t(tool.item)];
                // This is finished markup with its text already escaped, so it goes into the row
                // as it is; escaping it again would show the time tag as text.
                const QString date = tv.lastDate.isValid()
                                         ? QStringLiteral("<time datetime=\"%1\">%2</time>")
                                               .arg(isoDate(tv.lastDate), escaped(m_dates.of(tv.lastDate)))
                                         : escaped(ReportTexts::none());
                // The text is left blank for a tool with no seconds, while the value attribute
                // still says 0. A tool with 45 seconds does get a text, made from its 0 whole
                // minutes.
                m_text += QStringLiteral("<tr class=\"tool\" data-key=\"%1\"><th scope=\"row\">%2</th>"
                                         "<td class=\"number\"><data value=\"%3\">%4</data></td><td>%5</td>")
                              .arg(escaped(tool.key), escaped(tool.title), numberText(tv.seconds),
                                   tv.seconds > 0 ? escaped(m_studyTime.text(tv.minutes)) : QString(), date);
                m_text += stateOf(tv, true) + QStringLiteral("</tr>\n");
            }
        }
        m_text += QStringLiteral("</tbody>\n</table>\n");
    }

    const Report& m_report;
    // Must stay declared before m_dates: members are set up in the order of declaration, and
    // m_dates is built from this one.
    const QLocale& m_locale;
    const ByteSink& m_sink;
    const StudyTimeFormat m_studyTime;
    ShortDates m_dates;
    QString m_text;
};

} // namespace

void writeHtml(const Report& report, const QLocale& locale, const ByteSink& sink)
{
    Writer(report, locale, sink).write();
}

} // namespace tallyboard::report
