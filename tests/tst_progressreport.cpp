// The progress report of tallyboard-progress: its figures against the window's on the same course
// and file, its table for spreadsheets, a class with a file that cannot be read, its outputs and
// its languages.
#include "LargestCourse.h"
#include "ProgressDescription.h"
#include "ProgressReport.h"
#include "ReportCommand.h"
#include "ReportCsv.h"
#include "ReportHtml.h"
#include "TestFiles.h"
#include "ToolFixture.h"

#include "model/TreeNodes.h"

#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>

using namespace tallyboard;
using namespace tallyboard::report;
using namespace tallyboard::testing;

namespace {

// A learner of the largest course: tools of unit 1 done, entered and barely begun, a lesson of
// its own time, and tools of a later unit.
const QByteArray LargestLearner = R"({"position": "1.1.2.1", "items": [
  {"key": "1.1.1.1", "lastDate": "2026-11-02T18:30:00", "totalSeconds": 95},
  {"key": "1.1.1.2", "lastDate": "2026-11-03T09:00:00", "totalSeconds": 59.5},
  {"key": "1.1.1.3", "lastDate": "2026-11-04T10:00:00", "totalSeconds": 60},
  {"key": "1.1.1", "lastDate": "2026-11-04T10:00:00", "totalSeconds": 610},
  {"key": "1.1.2.4", "lastDate": "2026-12-24T23:59:00", "totalSeconds": 3725},
  {"key": "1.1.255.4", "lastDate": "2027-01-01T00:00:00", "totalSeconds": 61},
  {"key": "1.17.2.1", "lastDate": "2026-10-10T12:00:00", "totalSeconds": 7200.5},
  {"key": "1.17.2", "lastDate": "2026-10-10T12:00:00", "totalSeconds": 7300}
]})";

// A row's display text holds its columns joined by tabs, so callers split what they get here to
// reach the time or the date.
QString text(const QModelIndex& index)
{
    return index.data(Qt::DisplayRole).toString();
}

} // namespace

// The main check turns both sides, the window's trees and the report's figures, into the same
// plain lines and compares the two lists, so a difference shows the key of the line it is in. The
// other tests need no window and look at the written files or at the error that is thrown.
class TestProgressReport : public ToolTest {
    Q_OBJECT

    QString m_dir;

    // Steps up out of the tools folder, so that the files made here lie beside the installed tools
    // and not among them.
    QString path(const QString& name) const { return installation->tools() + QStringLiteral("/../") + name; }

    // What the window shows of a unit, as the report would write it: each lesson's time and each
    // tool's date and time, or its N/A.
    QStringList windowLines(const QString& unitKey)
    {
        // The unit has to be scrolled into view before its rectangle is used: the click goes to a
        // point of the viewport, and a row outside it could not be hit.
        QTreeView* units = tree("SSUnitTree");
        const ShownNode unit = node("SSUnitTree", unitKey);
        units->scrollTo(unit.index());
        QWidget* viewport = units->viewport();
        movePointer(viewport, unit.rect().center());
        // The click chooses the unit. The lesson tree is read after it, so without the click the
        // lines would be those of whichever unit was chosen before.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, unit.rect().center());
        // Whether it is entered, after whether it is chosen.
        QStringList lines{unitKey + u' ' + unit.data(Qt::AccessibleDescriptionRole).toString().section(QStringLiteral(", "), -1)};
        QTreeView* lessons = tree("SSLessonTree");
        const QAbstractItemModel* model = lessons->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex lesson = model->index(row, 0);
            // The time is the last column and counts only when the row has at least five of them.
            // A row with fewer gives an empty time, the same as reportLines writes for a lesson
            // with no whole minute.
            const QStringList pieces = text(lesson).split(u'\t');
            lines << lesson.data(Qt::UserRole).toString() + u' ' + (pieces.size() >= 5 ? pieces.last() : QString());
            for (int child = 0; child < model->rowCount(lesson); ++child) {
                const QModelIndex tool = model->index(child, 0, lesson);
                // Drops the first column and turns the remaining tabs into bars: a row of title,
                // date and time becomes "date|time", and a tool showing N/A with an empty time
                // becomes "N/A|".
                lines << tool.data(Qt::UserRole).toString() + u' ' + text(tool).section(u'\t', 1).replace(u'\t', u'|');
            }
        }
        return lines;
    }

    // The same lines from the report's figures.
    static QStringList reportLines(const Report& report, const UnitLine& unit)
    {
        // Needs a report with at least one learner; the calling test checks that there is exactly
        // one before it gets here.
        const Learner& learner = report.learners.front();
        const StudyTimeFormat studyTime;
        const QLocale locale;
        ShortDates dates(locale);
        const UnitSummary summary = summaryOf(unit, learner);
        QStringList lines{unit.key + u' ' + (summary.entered ? QStringLiteral("entered") : QStringLiteral("not entered"))};
        for (const LessonLine& lesson : unit.lessons) {
            // The course's lines hold no figures themselves. Each has an index into the learner's
            // items, so a line and the figures must come from the same report.
            const ItemValues& values = learner.items[std::size_t(lesson.item)];
            lines << lesson.key + u' ' + (values.minutes > 0 ? studyTime.text(values.minutes) : QString());
            for (const ToolLine& tool : lesson.tools) {
                const ItemValues& tv = learner.items[std::size_t(tool.item)];
                // There are three cases, and their order matters: a completed tool shows date and
                // time, one entered but not completed shows nothing, and one not entered shows N/A
                // with an empty time after the bar. The strings must match the window's to the
                // last bar.
                const QString shown = tv.completed ? dates.of(tv.lastDate) + u'|' + studyTime.text(tv.minutes)
                                      : tv.entered ? QString()
                                                   : notAvailableText() + u'|';
                lines << tool.key + u' ' + shown;
            }
        }
        return lines;
    }

private slots:
    void theReportShowsTheWindowsFigures_data()
    {
        QTest::addColumn<bool>("largest");
        QTest::newRow("sample course") << false;
        QTest::newRow("largest course") << true;
    }
    void theReportShowsTheWindowsFigures()
    {
        QFETCH(bool, largest);
        const QString courseFile = path(QStringLiteral("course.json"));
        // QFile::copy does not replace an existing file, so the sample row needs a folder that has
        // no course.json yet. The same holds for progress.dat below.
        QVERIFY(largest ? writeFile(courseFile, sample::largestCourseJson())
                        : QFile::copy(QStringLiteral(SAMPLE_COURSE_FILE), courseFile));
        const QString progress = installation->learnerFolder() + QStringLiteral("/progress.dat");
        if (largest)
            makeFromDescription(QJsonDocument::fromJson(LargestLearner), progress);
        else
            QVERIFY(QFile::copy(QStringLiteral(SAMPLE_LEARNER_FILE), progress));

        // The report is read before the window starts, so its figures come from the progress file
        // exactly as it was prepared above.
        const Report report = readReport({courseFile, installation->tools(), {progress}});
        QCOMPARE(report.learners.size(), std::size_t(1));
        QCOMPARE(report.learners.front().name, QStringLiteral("Learner7"));
        QCOMPARE(report.learners.front().faults, QStringList());
        // LargestLearner has tools of 59.5, 60 and 61 seconds, just around this limit, so a slip
        // in comparing or rounding on one side alone would show as a differing line.
        QCOMPARE(report.minSecondsForToolComplete, qint16(60));

        // The window gets its course from the very file the report has read. The order is course,
        // installation, then start with the learner's file, as the trees can be read only once the
        // window is up.
        course = readCourseFile(courseFile).items;
        QVERIFY(init(4));
        start(progress);
        QCOMPARE(int(report.course.units.size()), topLevelCount(tree("SSUnitTree")));
        int completed = 0;
        // Every unit of the sample; of the largest, the units the learner has studied and their
        // neighbours.
        for (const UnitLine& unit : report.course.units) {
            // LargestLearner has items in units 1 and 17 alone; 2 and 255 bring in units without
            // any progress, whose lines must agree as well.
            if (largest && unit.number != 1 && unit.number != 2 && unit.number != 17 && unit.number != 255)
                continue;
            QCOMPARE(windowLines(unit.key), reportLines(report, unit));
            // Counted so that the comparison cannot pass on empty progress: two sides that both
            // showed no completed tool would agree line by line too.
            completed += summaryOf(unit, report.learners.front()).completed;
        }
        QVERIFY(completed >= 3); // the learners have done something
        QCOMPARE(reports(*manager), QStringList());
    }

    void csvFieldsAreQuotedAsTheRfcSays_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "Hello!" << "Hello!";
        QTest::newRow("comma") << "hola, adiós" << "\"hola, adiós\"";
        QTest::newRow("quote") << "the \"r\"" << "\"the \"\"r\"\"\"";
        QTest::newRow("line end") << "two\nlines" << "\"two\nlines\"";
        QTest::newRow("carriage return") << "two\rlines" << "\"two\rlines\"";
        // Two rules meet here. An apostrophe goes in front of a leading equals sign, so that a
        // spreadsheet takes the field as text, and then the inner quotes are doubled and the whole
        // is quoted. The next two rows get the apostrophe without quotes, since they hold no
        // comma, quote or line end.
        QTest::newRow("formula") << "=HYPERLINK(\"x\")" << "\"'=HYPERLINK(\"\"x\"\")\"";
        QTest::newRow("minus") << "-Intro" << "'-Intro";
        QTest::newRow("at") << "@home" << "'@home";
        QTest::newRow("empty") << "" << "";
    }
    void csvFieldsAreQuotedAsTheRfcSays()
    {
        QFETCH(QString, field);
        QFETCH(QString, written);
        QCOMPARE(csvField(field), written);
    }

    // Three learners, one of whose files is a folder: the other two are reported, it is named.
    void aClassWithAFileThatCannotBeRead()
    {
        const QString folder = installation->tools() + QStringLiteral("/../class");
        QStringList files;
        for (const char* name : {"Ann", "Ben", "Cleo"}) {
            QVERIFY(QDir().mkpath(folder + u'/' + QLatin1String(name)));
            // The files share one name, so it is the folder that tells the learners apart; the
            // page and the table below are expected to call them Ann, Ben and Cleo.
            files << folder + u'/' + QLatin1String(name) + QStringLiteral("/progress.dat");
        }
        QVERIFY(QFile::copy(QStringLiteral(SAMPLE_LEARNER_FILE), files[0]));
        QVERIFY(QDir().mkpath(files[1])); // a folder where the file should be
        makeFromDescription(QJsonDocument::fromJson(R"({"items": [{"key": "1.2.1.1", "lastDate": "2026-12-01T10:00:00", "totalSeconds": 300}]})"), files[2]);

        const QString out = folder + QStringLiteral("/out");
        QVERIFY(QDir().mkpath(out));
        // The second member, the tools folder, is left empty, which is why the page is expected to
        // say that no skin was given. The page goes into the folder out under a name the command
        // makes up, while the table gets its full path.
        ReportCommand command{QStringLiteral(SAMPLE_COURSE_FILE), {}, files, out, {}, out + QStringLiteral("/class.csv")};
        // One unreadable learner does not stop the run: it returns 1, and both outputs must still
        // be there, as the checks below read them.
        QCOMPARE(runReport(command), 1);

        // The page in the folder, named after the course and the day.
        const QString page = out + QStringLiteral("/Spanish for Beginners ") + QDate::currentDate().toString(Qt::ISODate) +
                             QStringLiteral(".html");
        QFile html(page);
        QVERIFY2(html.open(QIODevice::ReadOnly), qPrintable(page));
        const QString shown = QString::fromUtf8(html.readAll());
        QVERIFY(shown.contains(QStringLiteral("Learners (3): Ann, Ben, Cleo")));
        QVERIFY(shown.contains(QStringLiteral("no skin was given")));
        QVERIFY2(shown.contains(QStringLiteral("role=\"alert\">The progress file could not be read: ") +
                                QFileInfo(files[1]).absoluteFilePath() + QStringLiteral(" is a folder")),
                 qPrintable(shown.mid(shown.indexOf(QStringLiteral("role=\"alert\"")), 300)));
        // Ben has a section of his own too, with the alert in place of figures; leaving him out
        // would give 2.
        QCOMPARE(shown.count(QStringLiteral("<section class=\"learner new-page\"")), 3);
        QVERIFY(shown.contains(QStringLiteral("<tr class=\"totals\">")));

        // The table: the two learners' tools, each once, and Cleo's one tool done.
        QFile csv(out + QStringLiteral("/class.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray bytes = csv.readAll();
        // The byte order mark and the first column's name can stand in one literal because the
        // letter l is no hexadecimal digit and so ends the last escape. A name starting with a to
        // f would need the literal split in two.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBFlearner,unit key,")); // UTF-8, said so to a spreadsheet
        const QStringList rows = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const int tools = int(rows.filter(QRegularExpression(QStringLiteral("^Ann,"))).size());
        QVERIFY(tools > 50);
        // Cleo has studied a single tool, yet has as many rows as Ann: a readable learner gets a
        // row for each tool of the course. The check above that there are more than 50 keeps this
        // from comparing zero with zero.
        QCOMPARE(int(rows.filter(QRegularExpression(QStringLiteral("^Cleo,"))).size()), tools);
        QCOMPARE(rows.filter(QRegularExpression(QStringLiteral("^Ben,"))), QStringList());
        // The row's 300 seconds and its date are those given to makeFromDescription above. The
        // last field is matched by its kind of characters only, as a time of writing differs from
        // run to run.
        QCOMPARE(rows.filter(QRegularExpression(QStringLiteral("^Cleo,1.2,Family and Friends,1.2.1,My family,1.2.1.1,[^,]+,300,2026-12-01T10:00:00,1,1,Spanish for Beginners,[-0-9T:]+$"))).size(), 1);
    }

    // Outputs go through the safe writer: never onto a file the report reads, not into a folder
    // that is not there; nothing half-made is left.
    void outputsAreWrittenSafely_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("refusal");
        // The target here is the sample course itself, which other tests read. Should the refusal
        // ever be lost, this row would write over that file.
        QTest::newRow("the course file") << QStringLiteral(SAMPLE_COURSE_FILE) << "it is a file this run reads";
        QTest::newRow("the skin's settings") << "Tallyboard/tallyboard.cfg" << "it is a file this run reads";
        QTest::newRow("no such folder") << "missing/report.csv" << "does not exist";
    }
    void outputsAreWrittenSafely()
    {
        QFETCH(QString, output);
        QFETCH(QString, refusal);
        const QString progress = installation->learnerFolder() + QStringLiteral("/progress.dat");
        QVERIFY(QFile::copy(QStringLiteral(SAMPLE_LEARNER_FILE), progress));
        // An absolute output is taken as it stands; the others are put under the tools folder,
        // which is also where the skin's settings are read from.
        const QString target = QDir::isAbsolutePath(output) ? output : installation->tools() + u'/' + output;
        try {
            runReport({QStringLiteral(SAMPLE_COURSE_FILE), installation->tools(), {progress}, {}, {}, target});
            // A refused output comes as an exception, unlike an unreadable learner, which only
            // changes the returned number. QFAIL returns from the test, so reaching it is not
            // caught below.
            QFAIL("the report was written");
        } catch (const AutomationError& error) {
            QVERIFY2(error.description().contains(refusal), qPrintable(error.description()));
        }
    }

    // The report's own words follow the locale; the course's titles stay as they are.
    void theReportSpeaksTheLearnersLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("words");
        QTest::newRow("English") << "C.UTF-8" << "en" << "Progress report";
        QTest::newRow("German") << "de_DE.UTF-8" << "de" << "Fortschrittsbericht";
        QTest::newRow("Spanish") << "es_ES.UTF-8" << "es" << "Informe de progreso";
    }
    void theReportSpeaksTheLearnersLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, lang);
        QFETCH(QString, words);
        const QString progress = installation->learnerFolder() + QStringLiteral("/progress.dat");
        QVERIFY(QFile::copy(QStringLiteral(SAMPLE_LEARNER_FILE), progress));
        const QString page = installation->tools() + QStringLiteral("/../report.html");
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The tool runs as a process of its own because the locale is taken from the environment.
        // LC_ALL outranks the other locale variables, and LANGUAGE is overwritten since a
        // preference list set on the machine could otherwise choose the words.
        environment.insert(QStringLiteral("LC_ALL"), locale);
        environment.insert(QStringLiteral("LANGUAGE"), QString());
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(PROGRESS_TOOL),
                   {QStringLiteral("report"), QStringLiteral("--course"), QStringLiteral(SAMPLE_COURSE_FILE), progress,
                    QStringLiteral("--html"), page});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 0);
        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString shown = QString::fromUtf8(file.readAll());
        // The pattern stops before the closing quote, so that a tag with a region, such as de-DE,
        // matches as well as plain de.
        QVERIFY2(shown.contains(QStringLiteral("<html lang=\"%1").arg(lang)), qPrintable(shown.left(200)));
        QVERIFY(shown.contains(QStringLiteral("<h1>%1</h1>").arg(words)));
        QVERIFY(shown.contains(QStringLiteral("Spanish for Beginners")));
        // The window's words too: a study time as the lesson tree writes it in that language.
        const QString studyTime = lang == QLatin1String("en") ? QStringLiteral("Hr") : QStringLiteral("h");
        // 95 seconds are one whole minute and 35 seconds, shown as 00 hours and 01 minutes, while
        // the exact figure stays in the value attribute. This needs an item of 95 seconds in the
        // sample learner.
        QVERIFY2(shown.contains(QRegularExpression(QStringLiteral("<data value=\"95\">00 %1 01 ").arg(studyTime))),
                 qPrintable(studyTime));
    }
};

// The window test needs a full widget application, which this macro sets up. The class is declared
// in a .cpp file, so the meta-object code made for it is included after it.
QTEST_MAIN(TestProgressReport)
#include "tst_progressreport.moc"
