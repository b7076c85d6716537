/*
 * Checks the way from a JSON description to a learner's progress file and back, partly by calling
 * makeFromDescription and describe and partly by running the progress tool as a process. Direct
 * calls show a failure as the number and text of an AutomationError; the tool shows it as an exit
 * code and lines on standard error. Files with missing records are built straight from header and
 * record structures, since a description cannot express them. Further tests hold the readers of
 * outside files to their size limits and check that the sample learner fits the sample course.
 */
#include "config/TextFile.h"
#include "CourseFile.h"
#include "model/ProgressFile.h"
#include "model/ItemKeys.h"
#include "platform/Conversions.h"
#include "ProgressDescription.h"
#include "ScriptRunner.h"
#include "TestFiles.h"

#include <tallyboard/AutomationError.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tallyboard;

namespace {

// Turns a thrown error into a value that a test can compare. When nothing is thrown the result has
// number 0 and the text "no failure", so a check for a particular error fails with a readable
// difference. Exceptions of other types pass through.
template <typename Call> AutomationError failureOf(Call call)
{
    try {
        call();
    } catch (const AutomationError& error) {
        return error;
    }
    return AutomationError(0, QStringLiteral("no failure"));
}

// A mistake in a test's own JSON ends the whole program, so it cannot be taken for a refusal by
// the code under test. QVERIFY would not do here, as it returns without a value.
QJsonDocument json(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test JSON: %s", qPrintable(error.errorString()));
    return document;
}

// Gives an empty array both for an empty file and for one that cannot be opened. A test that
// compares two results has to check that one is not empty, as roundTrip does.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// n items "1.<unit>.<lesson>", each studied on its own day.
QByteArray manyItems(int count)
{
    // The items are joined by commas but have no brackets; the caller puts them into a list.
    QByteArray items;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            items += ',';
        // Five lessons go to a unit. For i = 27, the 28th item, the key is 1.6.3 (27 / 5 + 1 = 6,
        // 27 % 5 + 1 = 3), the day is 28 and the seconds are 189. The day is i + 1 in November, so
        // more than 30 items would give impossible dates.
        items +=
            QStringLiteral(R"({"key": "1.%1.%2", "lastDate": "2026-11-%3T08:00:00", "totalSeconds": %4})")
                .arg(i / 5 + 1)
                .arg(i % 5 + 1)
                .arg(i + 1, 2, 10, QLatin1Char('0'))
                .arg(i * 7)
                .toUtf8();
    }
    return items;
}

struct ToolRun {
    // Stays at -1 when the tool did not start or crashed, which no test here expects as an exit
    // code.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// A figure of /proc/self/status, in KiB: VmRSS now, VmHWM the peak so far.
qint64 memoryKiB(const char* figure)
{
    // Linux offers these figures as lines such as "VmRSS:   12345 kB". Where the file cannot be
    // opened the result is 0, for both figures alike.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The name passed in must include the colon: what follows it is trimmed and cut at the first
    // space, which leaves the bare number. With the colon left in, the number would not parse and
    // 0 would come back.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(figure))
            return line.mid(qstrlen(figure)).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

ToolRun runTool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(PROGRESS_TOOL), arguments);
    ToolRun run;
    // Waits without a time limit. On a failed start or a crash the function returns the untouched
    // run, with both outputs empty, so a test fails on the exit code first.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QString keyOf(const ProgressRecord& record)
{
    // A record read from a file has its key padded with spaces to 40 characters, while the course
    // and the expected values have it without, so it is trimmed before comparing or looking it up.
    return trimSpaces(record.ItemKey);
}

} // namespace

class TestProgressTool : public QObject {
    Q_OBJECT

private:
    // One folder serves the whole class and keeps its files from test to test. Names that a test
    // expects to be absent, such as refused.dat, none.dat and no-such-learner.dat, must therefore
    // not be written by another test.
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Header names records 2, 9 (past the end), 3 and -1 (a bad number); only 2 and 3 exist.
    QString fileWithMissingRecords()
    {
        const QString file = path(QStringLiteral("missing-records.dat"));
        ProgressHeader header;
        // Records count from 1 and the header takes the first, so the two records written below
        // become 2 and 3. The bad numbers stand between and after the good ones, which shows that
        // reading goes on past a missing record.
        header.ItemRecord = {2, 9, 3, -1};
        ProgressRecord first;
        first.ItemKey = QStringLiteral("1.1.1");
        ProgressRecord second;
        second.ItemKey = QStringLiteral("1.1.2");
        second.TotalSeconds = 12;
        // The first record has no date or seconds set, so it reads back with both at zero; the
        // second has only its seconds.
        writeProgressFile(file, header, {first, second});
        return file;
    }

private slots:
    // When this fails, Qt Test runs none of the other tests, so they can use the folder without
    // checking it.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("description");
        QTest::newRow("position and items") << QByteArray(R"({"position": "1.3.2.4", "items": [
            {"key": "1.1.1.1", "lastDate": "2026-11-02T18:30:00", "totalSeconds": 95},
            {"key": "1.1.1", "lastDate": "2026-11-03T07:05:09", "totalSeconds": 12.75}]})");
        QTest::newRow("no position") << QByteArray(R"({"items": [
            {"key": "1.2.1", "lastDate": "2026-12-01T00:00:00", "totalSeconds": 0}]})");
        QTest::newRow("no items") << QByteArray(R"({"position": "1.1.1.1", "items": []})");
        // Fractions of a second have to survive in the date and in the study time, although the
        // file stores dates as numbers of days.
        QTest::newRow("milliseconds") << QByteArray(R"({"items": [
            {"key": "1.1.1.1", "lastDate": "2026-11-02T18:30:00.250", "totalSeconds": 0.001}]})");
        // Day 0 of OLE dates is 1899-12-30. Before it the whole days count down, but the time of
        // day still counts forward: 6 o'clock on 1899-12-29 is -1.25, not -0.75. Plain arithmetic
        // on the number would give another time.
        QTest::newRow("before 1900") << QByteArray(R"({"items": [
            {"key": "1.1.1.1", "lastDate": "1899-12-29T06:00:00", "totalSeconds": 3}]})");
        // The euro sign is one byte in Windows-1252 but three in UTF-8. Forty of them fill a key
        // exactly, so a limit counted in UTF-8 bytes, 120 here, would refuse this row.
        QTest::newRow("Windows-1252 keys of 40 bytes")
            << QJsonDocument(QJsonObject{{"position", QString(40, u'p')},
                                         {"items", QJsonArray{QJsonObject{{"key", QString(40, u'\u20AC')},
                                                                          {"lastDate", "2026-11-02T18:30:00"},
                                                                          {"totalSeconds", 1}}}}})
                   .toJson();
        // The raw string hands the escapes on to the JSON parser, so the quotes are part of the
        // key. Spaces in front must be kept, although those at the end are padding.
        QTest::newRow("leading spaces and odd characters") << QByteArray(R"({"items": [
            {"key": "  caf\u00e9 \u0022x\u0022", "lastDate": "2026-11-02T18:30:00", "totalSeconds": 1}]})");
        // 27 items are the most a file takes; refusesBadDescriptions tries 28.
        QTest::newRow("27 items") << QByteArray(R"({"position": "1.6.1", "items": [)") + manyItems(27) + "]}";
    }
    void roundTrip()
    {
        QFETCH(QByteArray, description);
        const QString made = path(QStringLiteral("made.dat"));
        const QString remade = path(QStringLiteral("remade.dat"));
        // Rows use the same two file names, so from the second row on make writes over what the
        // row before has left.
        makeFromDescription(json(description), made);
        const QJsonDocument dumped = describe(made);
        // Comparing documents and not text leaves member order and spacing out of it. This shows
        // that describe gives back what was put in.
        QCOMPARE(dumped, json(description));
        makeFromDescription(dumped, remade);
        const QByteArray bytes = contents(made);
        QVERIFY(!bytes.isEmpty());
        // Equal bytes show more than equal descriptions do: a dump carries enough to make the same
        // file again.
        QCOMPARE(contents(remade), bytes);
    }

    void makeWritesPositionThenItems()
    {
        const QString file = path(QStringLiteral("layout.dat"));
        makeFromDescription(json(R"({"position": "1.3.2.4", "items": [
            {"key": "1.1.1.1", "lastDate": "2026-11-02T18:30:00", "totalSeconds": 95},
            {"key": "1.1.1"},
            {"key": "1.2", "totalSeconds": 4}]})"),
                            file);
        ProgressFile progress;
        QVERIFY(progress.open(file));
        // Five records: the header, the position and three items. The header takes as much room as
        // one record.
        QCOMPARE(progress.length(), 5 * ProgressRecordSize);
        const ProgressHeader header = progress.readHeader();
        QCOMPARE(header.PositionRecord, qint16(2));
        // The array's remaining elements are zero, so this also checks that the unused slots of
        // the header hold 0, the value that ends the list for a reader.
        QVERIFY(header.ItemRecord == (std::array<qint16, MaxItemRecords>{3, 4, 5}));
        // Keys are stored in a fixed width of 40 and come back with their padding.
        QCOMPARE(progress.readRecord(2).ItemKey, QStringLiteral("1.3.2.4").leftJustified(40, u' '));
        const ProgressRecord first = progress.readRecord(3);
        QCOMPARE(keyOf(first), QStringLiteral("1.1.1.1"));
        QCOMPARE(dateFromOle(first.LastDate), QDateTime(QDate(2026, 11, 2), QTime(18, 30)));
        QCOMPARE(first.TotalSeconds, 95.0);
        // Members left out are zero.
        QCOMPARE(progress.readRecord(4).LastDate, 0.0);
        QCOMPARE(progress.readRecord(4).TotalSeconds, 0.0);
        QCOMPARE(progress.readRecord(5).TotalSeconds, 4.0);
    }

    void refusesBadDescriptions_data()
    {
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<int>("error");
        QTest::addColumn<QStringList>("named");
        // Qt Test checks a value's type against its column, so the enumerators are made int here,
        // the type of the error column.
        const int invalid = AutomationError::InvalidArgument;
        // A known member with the wrong kind of JSON value is a type mismatch, as is an item that
        // is no object. A missing or unknown member, an unacceptable value and a document that is
        // not an object are invalid arguments.
        const int mismatch = AutomationError::TypeMismatch;
        QTest::newRow("not an object") << QByteArray("[]") << invalid << QStringList{"object"};
        QTest::newRow("unknown member")
            << QByteArray(R"({"items": [], "learner": "Ann"})") << invalid << QStringList{"learner"};
        QTest::newRow("items not a list")
            << QByteArray(R"({"items": {}})") << mismatch << QStringList{"items"};
        QTest::newRow("position not text")
            << QByteArray(R"({"position": 3})") << mismatch << QStringList{"position"};
        QTest::newRow("item not an object")
            << QByteArray(R"({"items": [{"key": "1.1"}, 7]})") << mismatch << QStringList{"Item 2"};
        // Items are counted from 1 in messages. Where the key itself is at fault the rows expect
        // the number alone; once the key is accepted they expect it in brackets after the number.
        QTest::newRow("item without key")
            << QByteArray(R"({"items": [{"totalSeconds": 3}]})") << invalid << QStringList{"Item 1", "key"};
        QTest::newRow("key of 41 bytes")
            << QJsonDocument(QJsonObject{{"items", QJsonArray{QJsonObject{{"key", QString(41, u'k')}}}}})
                   .toJson()
            << invalid << QStringList{"Item 1", "41"};
        QTest::newRow("position of 41 bytes")
            << QJsonDocument(QJsonObject{{"position", QString(41, u'k')}}).toJson() << invalid
            << QStringList{"position", "41"};
        // The letter A with a macron has no place in Windows-1252. Replacing it by a question mark
        // would store a key that names another item, so it has to be refused.
        QTest::newRow("key Windows-1252 cannot hold") << QByteArray(R"({"items": [{"key": "1.\u0100"}]})")
                                                      << invalid << QStringList{"Item 1", "Windows-1252"};
        QTest::newRow("unknown item member")
            << QByteArray(R"({"items": [{"key": "1.1.1"}, {"key": "1.1.2", "seconds": 3}]})") << invalid
            << QStringList{"Item 2 (\"1.1.2\")", "seconds"};
        // The message has to repeat the text of the date, as there is no date to show for a month
        // 13.
        QTest::newRow("impossible date")
            << QByteArray(R"({"items": [{"key": "1.1.1", "lastDate": "2026-13-01T10:00:00"}]})") << invalid
            << QStringList{"Item 1 (\"1.1.1\")", "lastDate", "2026-13-01T10:00:00"};
        QTest::newRow("date without time")
            << QByteArray(R"({"items": [{"key": "1.1.1", "lastDate": "2026-11-02"}]})") << invalid
            << QStringList{"Item 1 (\"1.1.1\")", "lastDate"};
        // OLE dates reach back to the first day of the year 100, so this is the last day that
        // falls outside. The text is a valid date, which is why the error is an overflow and not
        // an invalid argument.
        QTest::newRow("date before OLE dates")
            << QByteArray(R"({"items": [{"key": "1.1.1", "lastDate": "0099-12-31T10:00:00"}]})")
            << int(AutomationError::Overflow) << QStringList{"Item 1 (\"1.1.1\")"};
        // Refused although the file itself stores dates as numbers: a description gives them as
        // text.
        QTest::newRow("date a number") << QByteArray(R"({"items": [{"key": "1.1.1", "lastDate": 46328}]})")
                                       << mismatch << QStringList{"Item 1 (\"1.1.1\")", "lastDate"};
        QTest::newRow("seconds as text")
            << QByteArray(R"({"items": [{"key": "1.1.1", "totalSeconds": "95"}]})") << mismatch
            << QStringList{"Item 1 (\"1.1.1\")", "totalSeconds"};
        // One more than fits. The message has to name the first item without room, the 28th with
        // key 1.6.3, and the limit of 27.
        QTest::newRow("28 items") << QByteArray(R"({"items": [)") + manyItems(28) + "]}" << invalid
                                  << QStringList{"Item 28 (\"1.6.3\")", "27"};
        // What would not read back as written, and what the course file refuses too.
        QTest::newRow("key ending in a space")
            << QByteArray(R"({"items": [{"key": "1.1.1 "}]})") << invalid << QStringList{"Item 1", "space"};
        QTest::newRow("empty position")
            << QByteArray(R"({"position": ""})") << invalid << QStringList{"position", "empty"};
        // The raw string leaves the escape to the JSON parser, so the text is valid JSON and it is
        // the character in the key that is refused.
        QTest::newRow("control character in a key") << QByteArray(R"({"items": [{"key": "1.1\u0001"}]})")
                                                    << invalid << QStringList{"Item 1", "control"};
        QTest::newRow("negative seconds")
            << QByteArray(R"({"items": [{"key": "1.1.1", "totalSeconds": -3}]})") << invalid
            << QStringList{"Item 1 (\"1.1.1\")", "totalSeconds", "negative"};
        // What a course file refuses too: more seconds than the board shows.
        QTest::newRow("2^31 seconds")
            << QByteArray(R"({"items": [{"key": "1.1.1", "totalSeconds": 2147483648}]})") << invalid
            << QStringList{"Item 1 (\"1.1.1\")", "totalSeconds", "too large"};
        // The row above is one more than 2147483647, the largest signed 32-bit number. This one
        // still fits a double, so the limit has to be checked before any conversion to a whole
        // number.
        QTest::newRow("1e300 seconds") << QByteArray(R"({"items": [{"key": "1.1.1", "totalSeconds": 1e300}]})")
                                       << invalid << QStringList{"too large"};
    }
    void refusesBadDescriptions()
    {
        QFETCH(QByteArray, description);
        QFETCH(int, error);
        QFETCH(QStringList, named);
        const QString file = path(QStringLiteral("refused.dat"));
        const AutomationError failure = failureOf([&] { makeFromDescription(json(description), file); });
        QCOMPARE(failure.number(), error);
        for (const QString& part : named)
            QVERIFY2(failure.description().contains(part), qPrintable(failure.description()));
        // A refused description must leave no file. The rows share the name, so if one were
        // accepted by mistake the rows after it would fail here too; the first failing row is the
        // one to look at.
        QVERIFY(!QFileInfo::exists(file));
    }

    void readsDescriptionFiles()
    {
        const QString good = path(QStringLiteral("good.json"));
        QVERIFY(testing::writeFile(good, R"({"items": []})"));
        QCOMPARE(readDescriptionFile(good), json(R"({"items": []})"));

        const QString broken = path(QStringLiteral("broken.json"));
        QVERIFY(testing::writeFile(broken, R"({"items": [})"));
        const AutomationError syntax = failureOf([&] { readDescriptionFile(broken); });
        QCOMPARE(syntax.number(), int(AutomationError::InvalidArgument));
        // The message must name the file, as a syntax error alone would not tell which description
        // is broken.
        QVERIFY2(syntax.description().contains(broken), qPrintable(syntax.description()));

        // A repeated member is refused as a course file's reader refuses it, behind a byte order mark too.
        for (const QByteArray& text : {QByteArray(R"({"items": [], "items": [{"key": "1.1"}]})"),
                                       QByteArray("\xEF\xBB\xBF" R"({"position": "1.1", "position": "1.2"})")}) {
            const QString twice = path(QStringLiteral("twice.json"));
            QVERIFY(testing::writeFile(twice, text));
            // QJsonDocument by itself accepts a repeated member without a word, so the reader has
            // to find it in the text. The second text begins with a byte order mark, which must
            // not hide the check.
            const AutomationError repeated = failureOf([&] { readDescriptionFile(twice); });
            QCOMPARE(repeated.number(), int(AutomationError::InvalidArgument));
            QVERIFY2(repeated.description().contains(QLatin1String("given twice")), qPrintable(repeated.description()));
        }

        QCOMPARE(failureOf([&] { readDescriptionFile(path(QStringLiteral("none.json"))); }).number(),
                 int(AutomationError::FileNotFound));
        // A folder gets the same error as a name that does not exist.
        QCOMPARE(failureOf([&] { readDescriptionFile(m_dir.path()); }).number(),
                 int(AutomationError::FileNotFound));
    }

    void describeNeverCreatesAFile()
    {
        const QString file = path(QStringLiteral("no-such-learner.dat"));
        QCOMPARE(failureOf([&] { describe(file); }).number(), int(AutomationError::FileNotFound));
        // A mistyped name must not leave an empty file behind: describe would take it for a new
        // learner without progress from then on.
        QVERIFY(!QFileInfo::exists(file));
    }

    // An empty file is what the tool makes for a new learner: no progress yet. Anything shorter
    // than a header is no progress file.
    void describeNeedsAHeaderOrNothing()
    {
        const QString empty = path(QStringLiteral("empty.dat"));
        QVERIFY(testing::writeFile(empty, QByteArray()));
        QCOMPARE(describe(empty), json(R"({"items": []})"));
        const QString cut = path(QStringLiteral("cut.dat"));
        // Ten bytes are more than nothing but less than a header. The zeros must not be read as a
        // header without items.
        QVERIFY(testing::writeFile(cut, QByteArray(10, '\0')));
        QCOMPARE(failureOf([&] { describe(cut); }).number(), int(AutomationError::InputPastEndOfFile));
    }

    void describeLeavesOutMissingRecords()
    {
        const QString file = fileWithMissingRecords();
        QStringList leftOut;
        // With a list to fill, describe leaves out what it cannot read and says so there. Without
        // one, as further down, the first missing record makes it throw.
        const QJsonDocument description = describe(file, leftOut);
        // A stored date of 0 is day 0 of OLE dates, so the records written without a date show
        // 1899-12-30 at midnight.
        QCOMPARE(description, json(R"({"items": [
            {"key": "1.1.1", "lastDate": "1899-12-30T00:00:00", "totalSeconds": 0},
            {"key": "1.1.2", "lastDate": "1899-12-30T00:00:00", "totalSeconds": 12}]})"));
        // One entry for each missing record, in the header's order: 9 comes before -1.
        QCOMPARE(leftOut.size(), 2);
        QVERIFY2(leftOut.at(0).contains(QLatin1String("record 9")), qPrintable(leftOut.at(0)));
        QVERIFY2(leftOut.at(1).contains(QLatin1String("record -1")), qPrintable(leftOut.at(1)));

        const AutomationError failure = failureOf([&] { describe(file); });
        QCOMPARE(failure.number(), int(AutomationError::InputPastEndOfFile));
        // Record 9 is the first bad number in the header, and the error names it.
        QVERIFY2(failure.description().contains(QLatin1String("record 9")),
                 qPrintable(failure.description()));
    }

    void describeLeavesOutAMissingPosition()
    {
        const QString file = path(QStringLiteral("lost-position.dat"));
        ProgressHeader header;
        // The file has the header and one item, records 1 and 2, so record 5 lies past its end.
        header.PositionRecord = 5;
        header.ItemRecord[0] = 2;
        ProgressRecord item;
        item.ItemKey = QStringLiteral("1.1.1");
        writeProgressFile(file, header, {item});
        QStringList leftOut;
        const QJsonObject description = describe(file, leftOut).object();
        // The member is left out altogether, not written as an empty text, which make would
        // refuse. The item must still be there.
        QVERIFY(!description.contains(QLatin1String("position")));
        QCOMPARE(description.value(QLatin1String("items")).toArray().size(), 1);
        QCOMPARE(leftOut.size(), 1);
        QVERIFY2(leftOut.at(0).contains(QLatin1String("position")), qPrintable(leftOut.at(0)));
    }

    // A file none of whose named records reads (another kind of file, or a header alone) is said to
    // be no progress file in one line, not record by record.
    void toolDumpOfAFileThatIsNoProgressFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("a course file") << QByteArray(R"({"title": "Spanish for Beginners", "items": [)")
                                                .leftJustified(400, ' ');
        QTest::newRow("text") << QByteArray("Dear learner, this is a letter of some length.\n").repeated(4);
    }
    void toolDumpOfAFileThatIsNoProgressFile()
    {
        QFETCH(QByteArray, content);
        const QString file = path(QStringLiteral("not-progress.dat"));
        QVERIFY(testing::writeFile(file, content));
        const ToolRun run = runTool({QStringLiteral("dump"), file});
        // Exit code 2 means that the dump as a whole failed, and nothing is printed. Code 1, in
        // toolDumpReportsLeftOutRecords, comes with a usable description.
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        // One line end stands for one message.
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY2(run.err.contains("does not read as a progress file"), run.err.constData());
    }

    void toolDumpsAndMakes()
    {
        const QString description = path(QStringLiteral("tool.json"));
        QVERIFY(testing::writeFile(description, R"({"position": "1.2.1", "items": [
            {"key": "1.1.1.1", "lastDate": "2026-11-02T18:30:00", "totalSeconds": 95}]})"));
        const QString made = path(QStringLiteral("tool.dat"));
        const ToolRun make = runTool({QStringLiteral("make"), description, made});
        QCOMPARE(make.exitCode, 0);
        QVERIFY(make.err.isEmpty());
        const ToolRun dump = runTool({QStringLiteral("dump"), made});
        QCOMPARE(dump.exitCode, 0);
        // Standard output must hold the JSON and nothing else, or it would not parse to the
        // description that was given.
        QCOMPARE(QJsonDocument::fromJson(dump.out), json(contents(description)));
    }

    void toolDumpReportsLeftOutRecords()
    {
        const ToolRun run = runTool({QStringLiteral("dump"), fileWithMissingRecords()});
        QCOMPARE(run.exitCode, 1);
        // The description goes to standard output and the remarks to standard error, so the output
        // still parses when records were left out.
        QCOMPARE(QJsonDocument::fromJson(run.out).object().value(QLatin1String("items")).toArray().size(), 2);
        QVERIFY2(run.err.contains("record 9") && run.err.contains("record -1"), run.err.constData());
    }

    void toolDumpFailsWhenItsOutputIsLost()
    {
        // Linux fails each write to this device as if the disk were full. Small outputs may stay
        // in a buffer until the end, so the tool has to notice the failure when it flushes, not
        // just when it prints.
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("This system has no /dev/full");
        QVERIFY(
            testing::writeFile(path(QStringLiteral("lost.json")), R"({"position": "1.2.1", "items": []})"));
        QCOMPARE(runTool({QStringLiteral("make"), path(QStringLiteral("lost.json")),
                          path(QStringLiteral("lost.dat"))})
                     .exitCode,
                 0);
        QProcess process;
        // Has to be set before the start. runTool cannot be used, as it collects the output
        // itself.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(PROGRESS_TOOL),
                      {QStringLiteral("dump"), path(QStringLiteral("lost.dat"))});
        QVERIFY(process.waitForFinished(-1));
        QCOMPARE(process.exitCode(), 2);
        const QByteArray err = process.readAllStandardError();
        QVERIFY2(err.contains("could not be written"), err.constData());
    }

    void toolFailures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("named");
        QTest::newRow("bad description")
            << QStringList{"make", "bad.json", "bad.dat"} << QByteArray("Item 1");
        QTest::newRow("dump of a missing file") << QStringList{"dump", "none.dat"} << QByteArray("none.dat");
        // The message for an unknown command must name one that exists, here dump.
        QTest::newRow("unknown command") << QStringList{"show", "x.dat"} << QByteArray("dump");
        QTest::newRow("missing file argument") << QStringList{"make", "bad.json"} << QByteArray("make");
        QTest::newRow("unknown option") << QStringList{"--verbose", "dump", "x.dat"} << QByteArray("verbose");
    }
    void toolFailures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, named);
        QVERIFY(testing::writeFile(path(QStringLiteral("bad.json")), R"({"items": [{"key": 7}]})"));
        // Arguments with a dot are file names and get the folder's path; commands and options have
        // none and stay as they are. A new row has to keep to this.
        for (QString& argument : arguments) {
            if (argument.contains(u'.'))
                argument = path(argument);
        }
        const ToolRun run = runTool(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(named), run.err.constData());
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("bad.dat"))));
        // A dump of a missing file must not create it, through the tool as little as through
        // describe.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("none.dat"))));
    }

    // make writes only where no file or a regular one stands, never onto the file it reads, and
    // reads only a regular description within its limit: no device, FIFO or link to one is
    // touched, and a FIFO is refused at once rather than waited on.
    void makeRefusesWhatItMustNotTouch_data()
    {
        QTest::addColumn<QString>("description"); // names in the temporary folder
        QTest::addColumn<QString>("output");
        QTest::addColumn<QByteArray>("named");
        QTest::newRow("output a FIFO") << "good.json"
                                       << "fifo" << QByteArray("not a regular file");
        QTest::newRow("output a link to a FIFO") << "good.json"
                                                 << "to-fifo" << QByteArray("not a regular file");
        QTest::newRow("output a link to /dev/null") << "good.json"
                                                    << "to-null" << QByteArray("not a regular file");
        QTest::newRow("output a folder") << "good.json"
                                         << "folder" << QByteArray("folder");
        QTest::newRow("output the description") << "good.json"
                                                << "good.json" << QByteArray("this run reads");
        QTest::newRow("output a link to the description") << "good.json"
                                                          << "to-good" << QByteArray("this run reads");
        QTest::newRow("description a FIFO") << "fifo"
                                            << "out.dat" << QByteArray("not a regular file");
        QTest::newRow("description /dev/zero through a link")
            << "to-zero"
            << "out.dat" << QByteArray("not a regular file");
        // The size named in the message is the limit plus one, the size of large.json.
        QTest::newRow("description one byte past its limit")
            << "large.json"
            << "out.dat" << QByteArray(QByteArray::number(MaxDescriptionBytes + 1));
    }
    void makeRefusesWhatItMustNotTouch()
    {
        QFETCH(QString, description);
        QFETCH(QString, output);
        QFETCH(QByteArray, named);
        // Links and a FIFO cannot be made twice under one name, so the rows cannot share a folder.
        // The lambda below hides the class's path, which would lead to the shared one.
        const QTemporaryDir folder; // of this row's own
        const auto path = [&folder](const QString& name) { return folder.filePath(name); };
        const QByteArray good = R"({"items": [{"key": "1.1.1", "totalSeconds": 3}]})";
        QVERIFY(testing::writeFile(path(QStringLiteral("good.json")), good));
        // A valid description filled up with spaces would parse, so its size is the one reason
        // left to refuse it.
        QVERIFY(testing::writeFile(path(QStringLiteral("large.json")),
                                   good + QByteArray(MaxDescriptionBytes + 1 - good.size(), ' ')));
        QVERIFY(QProcess::execute(QStringLiteral("mkfifo"), {path(QStringLiteral("fifo"))}) == 0);
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));
        // A target starting with a slash is used as it is; the others name files in the row's
        // folder.
        for (const auto& [link, target] : {std::pair{"to-fifo", QStringLiteral("fifo")},
                                           {"to-null", QStringLiteral("/dev/null")},
                                           {"to-good", QStringLiteral("good.json")},
                                           {"to-zero", QStringLiteral("/dev/zero")}})
            QVERIFY(QFile::link(target.startsWith(u'/') ? target : path(target), path(QLatin1String(link))));

        // runTool waits without a limit, so a make that opened the FIFO and waited for its other
        // end would hang here instead of failing a check.
        const ToolRun run = runTool({QStringLiteral("make"), path(description), path(output)});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(named), run.err.constData());
        QCOMPARE(contents(path(QStringLiteral("good.json"))), good);
        // Neither a link nor a regular file, so it is still the FIFO: a writer that renames its
        // finished file onto the target would have replaced it. The next checks ask the same of
        // /dev/null and of the link to it.
        QVERIFY(QFileInfo(path(QStringLiteral("fifo"))).isSymLink() == false &&
                !QFileInfo(path(QStringLiteral("fifo"))).isFile());
        QVERIFY(QFileInfo(QStringLiteral("/dev/null")).exists() &&
                !QFileInfo(QStringLiteral("/dev/null")).isFile());
        QVERIFY(QFileInfo(path(QStringLiteral("to-null"))).isSymLink());
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("out.dat"))));
    }

    // Every reader of outside files refuses what is past its limit, and /dev/zero, before it has
    // read it whole: the process's peak memory stays within 100 MB of what it was at rest.
    void readersStayWithinTheirLimits_data()
    {
        // The column names the reader to call, and a limit of -1 stands for a link to /dev/zero
        // instead of a file one byte too long.
        QTest::addColumn<QString>("reader");
        QTest::addColumn<qint64>("limit");
        for (const auto& [reader, limit] : {std::pair{"course", host::MaxCourseFileBytes},
                                            {"script", host::MaxScriptFileBytes},
                                            {"description", MaxDescriptionBytes},
                                            {"skin", qint64(TextFile::MaxFileBytes)}}) {
            QTest::addRow("%s, one byte past its limit", reader) << QString::fromLatin1(reader) << limit;
            QTest::addRow("%s, /dev/zero through a link", reader)
                << QString::fromLatin1(reader) << qint64(-1);
        }
    }
    void readersStayWithinTheirLimits()
    {
        QFETCH(QString, reader);
        QFETCH(qint64, limit);
        const QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("input"));
        // /dev/zero has no end and reports no useful size, so a reader that trusted the size or
        // read to the end would not stop by itself.
        if (limit < 0)
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
        else
            QVERIFY(testing::writeFile(file, QByteArray(limit + 1, '\n')));
        // Taken after the input is written, just before the reader runs.
        const qint64 atRest = memoryKiB("VmRSS:");
        // TextFile reports a refusal by returning false, the other readers by throwing; the lambda
        // makes one answer of both.
        const auto refuses = [&]() -> bool {
            try {
                if (reader == QLatin1String("skin"))
                    return !TextFile().open(file);
                if (reader == QLatin1String("course"))
                    host::readCourseFile(file);
                else if (reader == QLatin1String("script"))
                    host::readScriptFile(file);
                else
                    readDescriptionFile(file);
                return false;
            } catch (const AutomationError&) {
                return true;
            }
        };
        QVERIFY(refuses());
        // The peak covers the process's whole life, so what earlier rows and the writing of the
        // input took counts as well. The margin is 100 * 1024 KiB and has to leave room for that
        // when a limit is raised.
        QVERIFY2(memoryKiB("VmHWM:") < atRest + 100 * 1024, "the reader took more than 100 MB");
    }

    void toolHelp()
    {
        const ToolRun run = runTool({QStringLiteral("--help")});
        // Asking for help is no failure: the text goes to standard output, where the failures
        // above write to standard error.
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains("dump FILE") && run.out.contains("make DESCRIPTION.json FILE"),
                 run.out.constData());
    }

    void sampleLearnerNamesCourseItems()
    {
        const QString file = QStringLiteral(SAMPLE_LEARNER_FILE);
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
        // Other tests lean on the sample learner, so its content is checked here against the
        // sample course: a key changed in one file has to be changed in the other.
        const host::Course course = host::readCourseFile(QStringLiteral(SAMPLE_COURSE_FILE));

        ProgressFile progress;
        QVERIFY(progress.open(file));
        const ProgressHeader header = progress.readHeader();
        const host::MenuItem* position =
            course.items->find(keyOf(progress.readRecord(header.PositionRecord)));
        QVERIFY(position);
        // The learner's position has to be a tool, type 2, and not a lesson (0) or a unit (1).
        QCOMPARE(position->ItemType(), 2);
        QCOMPARE(keys::unitNumberFromKey(position->ToolId()), qint16(3));

        QSet<QString> listed;
        bool toolBelowMinute = false;
        bool toolAboveMinute = false;
        bool lesson = false;
        for (const qint16 number : header.ItemRecord) {
            // Unused slots of the header are 0 and follow the used ones, so the first 0 ends the
            // list.
            if (number == 0)
                break;
            const ProgressRecord record = progress.readRecord(number);
            const host::MenuItem* item = course.items->find(keyOf(record));
            QVERIFY2(item, qPrintable(record.ItemKey));
            listed.insert(item->ToolId());
            const QDateTime date = dateFromOle(record.LastDate);
            QVERIFY2(date >= QDateTime(QDate(2026, 11, 1), QTime(0, 0)) &&
                         date < QDateTime(QDate(2027, 1, 1), QTime(0, 0)),
                     qPrintable(date.toString(Qt::ISODate)));
            // Both comparisons leave out exactly 60 seconds, so the sample must have a tool
            // clearly on either side of a minute, besides a lesson with a record of its own.
            toolBelowMinute |= item->ItemType() == 2 && record.TotalSeconds < 60;
            toolAboveMinute |= item->ItemType() == 2 && record.TotalSeconds > 60;
            lesson |= item->ItemType() == 0;
        }
        // A set, so an item listed twice counts once.
        QVERIFY(listed.size() >= 15);
        QVERIFY(toolBelowMinute && toolAboveMinute && lesson);

        // One unit is entered whole: every one of its lessons is listed.
        QStringList wholeUnits;
        for (int i = 0; i < course.items->Count(); ++i) {
            // The course counts its items from 1, hence the added one.
            const host::MenuItem* unit = course.items->itemAt(i + 1);
            if (unit->ItemType() != 1)
                continue;
            // Starts as true and falls with the first lesson of the unit that the learner has no
            // record of. A unit without lessons would count as whole.
            bool whole = true;
            for (int j = 0; j < course.items->Count(); ++j) {
                const host::MenuItem* item = course.items->itemAt(j + 1);
                if (item->ItemType() == 0 && keys::unitKeyFromKey(item->ToolId()) == unit->ToolId())
                    whole &= listed.contains(item->ToolId());
            }
            if (whole)
                wholeUnits.append(unit->ToolId());
        }
        // Exactly one, so the sample also has units that are not entered whole.
        QCOMPARE(wholeUnits.size(), 1);
    }
};

// No window is shown, so a core application is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestProgressTool)
#include "tst_progresstool.moc"
