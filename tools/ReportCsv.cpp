/*
 * Writes the report as CSV, one row per learner and tool, by walking the course outline for each
 * learner and looking the figures up by course position. Text fields pass through csvField, and
 * the rows gather in one string that goes to the sink in large pieces.
 */
#include "ReportCsv.h"

namespace tallyboard::report {

// The apostrophe goes on first and the result is passed through again, so =1,2 becomes '=1,2 and
// then gets its double quotes for the comma. The second pass cannot match again, since the text
// now starts with an apostrophe.
QString csvField(const QString& text)
{
    // A spreadsheet would run a text that starts like a formula: it is kept a text.
    static const QString FormulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && FormulaStarts.contains(text.front()))
        return csvField(u'\'' + text);
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

void writeCsv(const Report& report, const ByteSink& sink)
{
    // The column order here must match the order in which the row is put together below.
    static const QString Header = QStringLiteral(
        "learner,unit key,unit title,lesson key,lesson title,tool key,tool title,seconds,last date,completed,entered,"
        "course,made\r\n");
    QString text = QStringLiteral("\ufeff") + Header;
    // What the table covers, on every row, so that a row copied elsewhere still says it.
    const QString context = u',' + csvField(report.course.title) + u',' + report.made.toString(Qt::ISODate);
    for (const Learner& learner : report.learners) {
        if (learner.items.empty())
            continue; // unreadable: named in the page and on standard error
        const QString name = csvField(learner.name);
        for (const UnitLine& unit : report.course.units) {
            const QString unitFields = csvField(unit.key) + u',' + csvField(unit.title);
            for (const LessonLine& lesson : unit.lessons) {
                const QString lessonFields = csvField(lesson.key) + u',' + csvField(lesson.title);
                for (const ToolLine& tool : lesson.tools) {
                    const ItemValues& values = learner.items[std::size_t(tool.item)];
                    text += name + u',' + unitFields + u',' + lessonFields + u',' + csvField(tool.key) + u',' +
                            csvField(tool.title) + u',' + QString::number(values.seconds, 'g', 15) + u',' +
                            (values.lastDate.isValid() ? values.lastDate.toString(Qt::ISODate) : QString()) +
                            u',' + (values.completed ? u'1' : u'0') + u',' + (values.entered ? u'1' : u'0') +
                            context + QStringLiteral("\r\n");
                }
            }
        }
        // Checked between learners, so the text may pass 1,048,576 characters by one learner's
        // rows.
        if (text.size() > 1 << 20) {
            sink(text.toUtf8());
            text.clear();
        }
    }
    sink(text.toUtf8());
}

} // namespace tallyboard::report
