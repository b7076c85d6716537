// Bad input and host faults, end to end: the real plug-in, the reference host's objects and real
// files. Every case ends in its report or the failure of the call, and the fixture checks after
// each that the host got its window back and nothing of the tool was left.
#include "config/SkinSettings.h"
#include "config/TextFile.h"
#include "model/ProgressData.h"
#include "model/ProgressFile.h"
#include "SkinCheck.h"
#include "TestFiles.h"
#include "ToolFixture.h"

#include <QAbstractButton>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QRandomGenerator>
#include <QTreeView>

using namespace tallyboard;
using namespace tallyboard::testing;

namespace {

// Reports are compared as text: the code, a space, then the message. Expectations give only the
// beginning of a report where its end varies.
const QString ConfigurationError = QStringLiteral("0 Configuration Error");

// A file that can't be opened gives the same empty result as an empty file. Callers that depend on
// the content have to check for that.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes read by this process so far (all reads, whatever they hit).
qint64 bytesReadByProcess()
{
    // This file exists on Linux only. Elsewhere both readings are -1, their difference is 0, and
    // the limit on bytes read holds without having measured anything.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    // The wanted line looks like "rchar: 12345". Skipping six characters drops the label, and
    // trimming removes the space ahead of the number.
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// A manager whose ReportError or RequestClose fails, as a broken host's may.
class FailingManager : public ToolManager {
public:
    // Selects the one call that fails. The other keeps working, so a test can see what the tool
    // still manages to say.
    enum Failing { Reports, CloseRequests };
    FailingManager(QWidget* mainForm, Failing failing)
        : ToolManager(mainForm)
        , m_failing(failing)
    {
    }
    void ReportError(const QString& ResID, qint32 Code, const QString& Text) override
    {
        // The base class records the call before the exception is thrown, so reports() shows
        // failing calls too.
        ToolManager::ReportError(ResID, Code, Text);
        if (m_failing == Reports)
            throw AutomationError(AutomationError::ObjectRequired, QStringLiteral("the log is gone"));
    }
    void RequestClose(const QString& ResID) override
    {
        // Recorded first here as well, which is why the tests can count close requests that
        // failed.
        ToolManager::RequestClose(ResID);
        if (m_failing == CloseRequests)
            throw AutomationError(AutomationError::ObjectRequired, QStringLiteral("no closing now"));
    }

private:
    Failing m_failing;
};

// A menu item of another host: every member a variant, so a test can give one the wrong type.
class LooseItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariant IndexKey MEMBER m_IndexKey)
    Q_PROPERTY(QVariant ToolId MEMBER m_ToolId)
    Q_PROPERTY(QVariant Title MEMBER m_Title)
    Q_PROPERTY(QVariant ItemType MEMBER m_ItemType)
    Q_PROPERTY(QVariant TotalSeconds MEMBER m_TotalSeconds)
    Q_PROPERTY(QVariant LastDate MEMBER m_LastDate)
    Q_PROPERTY(QVariant Entered MEMBER m_Entered)
    Q_PROPERTY(QVariant TotalMinutes MEMBER m_TotalMinutes)

public:
    // Takes copies of the values, so the MenuItem may go away afterwards.
    explicit LooseItem(const MenuItem& item)
        : m_IndexKey(item.IndexKey())
        , m_ToolId(item.ToolId())
        , m_Title(item.Title())
        , m_ItemType(item.ItemType())
        , m_TotalSeconds(item.TotalSeconds())
        , m_LastDate(item.LastDate())
        , m_Entered(item.Entered())
        , m_TotalMinutes(item.TotalMinutes())
    {
    }
    // Stays callable by name like a real item's method. A TotalSeconds that can't be converted
    // counts as 0: with 75 seconds and a minimum of 60 the answer is true, with a list in place of
    // the number it is false.
    Q_INVOKABLE bool Completed(short MinSeconds) const { return m_TotalSeconds.toDouble() >= MinSeconds; }

private:
    QVariant m_IndexKey, m_ToolId, m_Title, m_ItemType, m_TotalSeconds, m_LastDate, m_Entered, m_TotalMinutes;
};

// A menu item that lacks every progress member.
class BareItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(int IndexKey MEMBER m_IndexKey)
    Q_PROPERTY(QString ToolId MEMBER m_ToolId)
    Q_PROPERTY(QString Title MEMBER m_Title)
    Q_PROPERTY(int ItemType MEMBER m_ItemType)

public:
    // Carries over only what identifies the item. TotalSeconds, LastDate, Entered and TotalMinutes
    // don't exist on the object at all, which is a different fault from having a wrong type.
    explicit BareItem(const MenuItem& item)
        : m_IndexKey(item.IndexKey())
        , m_ToolId(item.ToolId())
        , m_Title(item.Title())
        , m_ItemType(item.ItemType())
    {
    }

private:
    int m_IndexKey;
    QString m_ToolId;
    QString m_Title;
    int m_ItemType;
};

// A menu collection of any item objects, which a test may change while the tool shows it.
class LooseCollection : public QObject, public ICollection {
    Q_OBJECT
    Q_INTERFACES(ICollection)

public:
    // The collection owns its items, and Item() hands out plain pointers. A pointer stays good
    // only as long as its item exists, so a test that takes items out has to keep them alive
    // elsewhere if they are still in use.
    std::vector<std::unique_ptr<QObject>> items;

    // Counts what is there at the moment of the call, so a change made by a test takes effect at
    // once.
    int Count() const override { return int(items.size()); }
    QObject* Item(int Position) const override
    {
        // Positions start at 1, so 0 and Count() + 1 are the nearest refused values. The check
        // also guards the subtraction below it.
        if (Position < 1 || Position > Count())
            throw AutomationError(AutomationError::SubscriptOutOfRange);
        return items[std::size_t(Position - 1)].get();
    }
    QObject* Item(const QString& Key) const override
    {
        // Compares ToolId as text and returns the first match. An item whose ToolId is missing or
        // a list converts to an empty string and can't be found by its real key.
        for (const auto& item : items)
            if (item->property("ToolId").toString() == Key)
                return item.get();
        throw AutomationError(AutomationError::InvalidArgument, QStringLiteral("No item \"%1\"").arg(Key));
    }
};

} // namespace

// Builds on the fixture's tool, host, manager, installation and course. The tests spoil one of
// these, mostly before Init, then compare the recorded reports with the expected list. Helper
// checks that fail return from the helper only, not from the test that called it.
class TestFaults : public ToolTest {
    Q_OBJECT

    QString gui(const QString& name) const { return installation->gui() + u'/' + name; }

    // The set-up's reports, each starting with its text, and Init's result to match.
    void expectSetUp(const QStringList& expected)
    {
        // The answer is kept for the last check, after the reports, because a wrong report
        // explains more than a bare false.
        const bool ok = init(2);
        const QStringList seen = reports(*manager);
        // Has to come before the loop: a failure returns here, so the loop never indexes past the
        // end of the seen reports.
        QCOMPARE(seen.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(seen.at(i).startsWith(expected.at(i)), qPrintable(seen.at(i)));
        // Init has to succeed exactly when no close request is expected.
        QCOMPARE(ok, !expected.contains(QStringLiteral("RequestClose")));
    }

    std::unique_ptr<LooseCollection>
    looseCourse(const std::function<std::unique_ptr<QObject>(const MenuItem&)>& make)
    {
        // Each item is rebuilt by the given function in course order, so positions and keys match
        // the fixture's course and only the item's shape differs.
        auto loose = std::make_unique<LooseCollection>();
        for (int i = 1; i <= course->Count(); ++i)
            loose->items.push_back(make(*course->itemAt(i)));
        return loose;
    }

    // Outlives the tool of its test: the fixture releases the tool first.
    std::unique_ptr<LooseCollection> loose;

    void startWithLooseCourse()
    {
        // The tool gets the path of the progress file first and the collection second. The
        // collection completes the start-up, so what is wrong with it shows in the reports after
        // the second message.
        QVERIFY(init(4));
        const QString path = installation->learnerFolder() + QStringLiteral("/progress.dat");
        watchProgressFile(path);
        tool->Message(path);
        // The collection is passed as a plain QObject pointer. Ownership stays with the member
        // above, which must not be replaced while the tool still shows it.
        tool->Message(QVariant::fromValue<QObject*>(loose.get()));
    }

private slots:
    // --- skin files ---

    void skinFilesThatAreNoSkin_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("expected");
        const QStringList refused{ConfigurationError, QStringLiteral("RequestClose")};
        // 64 KiB, filled below from a generator with a fixed seed. Every run sees the same bytes,
        // so a failure can be repeated.
        QByteArray garbage(64 * 1024, '\0');
        QRandomGenerator random(7);
        for (char& byte : garbage)
            byte = char(random.bounded(256));
        QTest::newRow("empty") << QByteArray() << refused;
        QTest::newRow("only comments") << QByteArray("# a skin\n# to come\n") << refused;
        QTest::newRow("binary garbage") << garbage << refused;
    }
    void skinFilesThatAreNoSkin()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        // Replaces the whole settings file of the installation before the tool reads it.
        QVERIFY(writeFile(installation->config(), content));
        expectSetUp(expected);
    }

    void badLinesAmongTheSettings_data()
    {
        // An index into the lines counted from 0, so 10 puts the bad line in front of the eleventh
        // and leaves settings on both sides of it.
        QTest::addColumn<int>("line"); // the line the bad one replaces or precedes
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<bool>("replaces");
        QTest::addColumn<QStringList>("expected");
        const QStringList refused{ConfigurationError, QStringLiteral("RequestClose")};
        // A line at the limit is a line like any other; one past it ends the reading as an input
        // error does, and the settings after it are missing; a file past its limit is not opened.
        const QStringList readingEnds{
            QStringLiteral("0 There was an error reading the config data from tool file: "),
            ConfigurationError, QStringLiteral("RequestClose")};
        // Exactly the limit: the line is read, has no "=" and is passed over, and the settings
        // after it still count.
        QTest::newRow("a line at its limit, skipped")
            << 10 << QByteArray(TextFile::MaxLineBytes, 'x') << false << QStringList();
        // "Junk=" takes five bytes, so five fewer follow and the line again ends exactly at the
        // limit.
        QTest::newRow("a line at its limit with '=', an unknown setting")
            << 10 << QByteArray("Junk=") + QByteArray(TextFile::MaxLineBytes - 5, 'x') << false
            << QStringList();
        // One byte more stops the reading. The first report tells of the read error, and the
        // settings lost behind that line cause the second.
        QTest::newRow("a line past its limit")
            << 10 << QByteArray(TextFile::MaxLineBytes + 1, 'x') << false << readingEnds;
        // Here the size of the file decides before any line is read, so the first report differs
        // from the one for a long line.
        QTest::newRow("a 10 MB line: the file past its limit")
            << 10 << QByteArray(10 * 1024 * 1024, 'x') << false
            << QStringList{QStringLiteral("7 File "), ConfigurationError, QStringLiteral("RequestClose")};
        // The length is given because the constructor would otherwise stop at the NUL. The seven
        // bytes are the four letters, the NUL, "=" and "1".
        QTest::newRow("a NUL byte in a line, skipped")
            << 10 << QByteArray("Junk\0=1", 7) << false << QStringList();
    }
    void badLinesAmongTheSettings()
    {
        QFETCH(int, line);
        QFETCH(QByteArray, bad);
        QFETCH(bool, replaces);
        QFETCH(QStringList, expected);
        // Splitting and joining at the same character changes nothing but the line put in.
        QList<QByteArray> lines = readAll(installation->config()).split('\n');
        // Guards the index. A settings file that became too short would otherwise make the
        // insertion meaningless.
        QVERIFY(lines.size() > line);
        if (replaces)
            lines[line] = bad;
        else
            lines.insert(line, bad);
        QVERIFY(writeFile(installation->config(), lines.join('\n')));
        expectSetUp(expected);
    }

    // Each setting missing in turn: the set-up stops there with the one report the tool makes,
    // and the host's skin check names the setting. Only the hover colours have fall-backs.
    void everySettingMissingOneAtATime_data()
    {
        // The rows come from the list of names the program itself uses, so a setting added to that
        // list is tested without a change here.
        QTest::addColumn<QString>("setting");
        for (const QString& name : skinSettingNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everySettingMissingOneAtATime()
    {
        QFETCH(QString, setting);
        installation->setSetting(setting, QString());
        // The hover colours fall back to the tool's own; the exit caption's stays black.
        const bool optional = setting == QLatin1String("ExitForeRGB");
        // Settings beginning with "HiLite" and the one for the exit caption may be absent; any
        // other missing setting ends the set-up.
        const bool fallsBack = setting.startsWith(QLatin1String("HiLite")) || optional;
        expectSetUp(fallsBack ? QStringList()
                              : QStringList{ConfigurationError, QStringLiteral("RequestClose")});

        QString checked;
        QTextStream out(&checked);
        // The skin check has to agree with the tool: 0 where the tool carries on, 1 where it gives
        // up.
        QCOMPARE(host::checkSkin(installation->tools(), out), fallsBack ? 0 : 1);
        // Three cases meet here. A missing exit colour still lets the check begin with "OK:", a
        // missing hover colour gives 0 but is mentioned by name, and any other missing setting is
        // named as the cause.
        QVERIFY2(optional ? checked.startsWith(QLatin1String("OK:")) : checked.contains(setting), qPrintable(checked));
    }

    void settingValuesOutOfRange_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("value");
        // 32768 is one above the largest signed 16-bit number, and -32769 in the next row is one
        // below the smallest.
        QTest::newRow("16 bits, above") << "UnitFontSize"
                                        << "32768";
        QTest::newRow("16 bits, below") << "SSUnitTree.Left"
                                        << "-32769";
        QTest::newRow("not a number") << "MinSecondsForToolComplete"
                                      << "ten";
        // 4294967296 is 2 to the power of 32. Cut to 32 bits it would become 0 and pass for a
        // proper colour part.
        QTest::newRow("colour part past 32 bits") << "UnitForeRGB"
                                                  << "RGB(4294967296,0,0)";
        // 40000 would fit an unsigned 16-bit number, so this row shows that the limit is the
        // signed one, 32767.
        QTest::newRow("colour part past 16 bits") << "ToolForeRGB"
                                                  << "RGB(1,40000,2)";
        QTest::newRow("colour of four parts") << "SelectedForeRGB"
                                              << "RGB(1,2,3,4)";
        QTest::newRow("colour of no parts") << "EnteredForeRGB"
                                            << "RGB()";
        // A null value isn't written as a setting. It tells the test to damage the line itself.
        QTest::newRow("setting without '='") << "SelectedBackRGB" << QString();
    }
    void settingValuesOutOfRange()
    {
        QFETCH(QString, setting);
        QFETCH(QString, value);
        // isNull tells this row from one whose value is merely an empty text.
        if (value.isNull()) {
            QList<QByteArray> lines = readAll(installation->config()).split('\n');
            // Matching the name together with its "=" avoids hitting a longer name with the same
            // beginning. The line stays in the file but no longer assigns anything.
            for (QByteArray& line : lines)
                if (line.startsWith(setting.toUtf8() + '='))
                    line.replace('=', ' ');
            QVERIFY(writeFile(installation->config(), lines.join('\n')));
        } else {
            installation->setSetting(setting, value);
        }
        expectSetUp({ConfigurationError, QStringLiteral("RequestClose")});
    }

    // Missing colour parts are 0; a font size the trees cannot take ends a lesson fill at its first
    // node, and the fill that stops says so, as the unit tree's does.
    void settingValuesTheSetUpTakes()
    {
        installation->setSetting(QStringLiteral("ToolForeRGB"), QStringLiteral("RGB(1,2)"));
        installation->setSetting(QStringLiteral("LessonFontSize"), QStringLiteral("0"));
        expectSetUp({});
        // Red is 1 and green is 2 * 256, with the missing blue part counted as 0, which makes 513.
        QCOMPARE(toolWindow()->property("ToolForeRGB").toInt(), 1 + 256 * 2);
        start();
        QTreeView* units = tree("SSUnitTree");
        const QPoint first = topLevelNode(units, 0).rect().center();
        // Moving over a unit must not fill the lesson tree yet, so the font size does no harm
        // until the click.
        movePointer(units->viewport(), first);
        QCOMPARE(reports(*manager), QStringList()); // no unit chosen yet
        QTest::mouseClick(units->viewport(), Qt::LeftButton, {}, first);
        const QStringList reported = reports(*manager);
        QCOMPARE(reported.size(), 1);
        // The fault shows up as a report with code 1 that names the size, although the set-up
        // accepted the setting.
        QVERIFY2(reported.first().startsWith(QLatin1String("1 ")) && reported.first().contains(QLatin1String("font size of 0")),
                 qPrintable(reported.first()));
        // The node being added when the font was refused stays in the tree, and none follow it.
        QCOMPARE(topLevelCount(tree("SSLessonTree")), 1);
        // Updates have to be switched on again even when the fill stops halfway, or the tree would
        // stay frozen on the screen.
        QVERIFY(tree("SSLessonTree")->updatesEnabled());
    }

    // Pictures and the cursor spoilt in every way a disk or an author can spoil them.
    void spoiltPictures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<QStringList>("expected");
        // Pictures the settings name fail in the set-up as a configuration error. The window
        // background and the hand cursor, listed under onLoad, bring a report of their own. In
        // both cases the tool then asks to be closed.
        const QStringList inSetUp{ConfigurationError, QStringLiteral("RequestClose")};
        const QStringList onLoad{QStringLiteral("0 "), QStringLiteral("RequestClose")};
        QTest::newRow("unit picture cut short") << "unit_panel.bmp"
                                                << "truncate" << inSetUp;
        QTest::newRow("lesson picture of no bytes") << "lesson_panel.bmp"
                                                    << "empty" << inSetUp;
        QTest::newRow("skin background of another kind") << "tallyboard_back.bmp"
                                                         << "text" << inSetUp;
        QTest::newRow("unit picture a folder") << "unit_panel.bmp"
                                               << "folder" << inSetUp;
        QTest::newRow("window background cut short") << "1.L.tallyboardbk.bmp"
                                                     << "truncate" << onLoad;
        QTest::newRow("window background a folder") << "1.L.tallyboardbk.bmp"
                                                    << "folder" << onLoad;
        QTest::newRow("hand cursor cut short") << "Finger16.cur"
                                               << "truncate" << onLoad;
        QTest::newRow("hand cursor of no bytes") << "Finger16.cur"
                                                 << "empty" << onLoad;
        QTest::newRow("hand cursor a folder") << "Finger16.cur"
                                              << "folder" << onLoad;
        // A small file of a huge picture, in each of the four picture places.
        QTest::newRow("window background a bomb") << "1.L.tallyboardbk.bmp" << "bomb" << onLoad;
        QTest::newRow("skin background a bomb") << "tallyboard_back.bmp" << "bomb" << inSetUp;
        QTest::newRow("unit picture a bomb") << "unit_panel.bmp" << "bomb" << inSetUp;
        QTest::newRow("lesson picture a bomb") << "lesson_panel.bmp" << "bomb" << inSetUp;
    }
    void spoiltPictures()
    {
        QFETCH(QString, file);
        QFETCH(QString, spoil);
        QFETCH(QStringList, expected);
        const QString path = gui(file);
        const QByteArray bytes = readAll(path);
        // Makes sure that the row names a file the installation really has. A misspelt name would
        // otherwise give an expected failure for the wrong reason.
        QVERIFY(!bytes.isEmpty());
        if (spoil == QLatin1String("truncate")) {
            // Half of the file keeps the header intact, so the picture looks right until its data
            // runs out.
            QVERIFY(writeFile(path, bytes.left(bytes.size() / 2)));
        } else if (spoil == QLatin1String("empty")) {
            QVERIFY(writeFile(path, QByteArray()));
        } else if (spoil == QLatin1String("text")) {
            // Starts with the two letters that mark a bitmap file, so a test of the first bytes
            // alone would take it for a picture.
            QVERIFY(writeFile(path, "BM is not enough to make a picture\n"));
        } else if (spoil == QLatin1String("bomb")) {
            // 5700 by 5700 is 32.49 million pixels. One colour at one bit each packs into a small
            // PNG, but the same picture at four bytes a pixel needs 129,960,000 bytes, about 124
            // MiB.
            QImage bomb(5700, 5700, QImage::Format_Mono);
            bomb.fill(0);
            QVERIFY(bomb.save(path, "PNG"));
        } else {
            // The file has to go before a folder can take its name. The path then exists, but
            // there is no file to read behind it.
            QVERIFY(QFile::remove(path));
            QVERIFY(QDir().mkpath(path));
        }
        expectSetUp(expected);
    }

    void pictureNamesThatLeaveTheirFolder_data()
    {
        // Each name leads out of the picture folder in another way, and the set-up has to refuse
        // it whether or not a picture lies at the other end.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("name");
        QTest::newRow("absolute") << "BackGround"
                                  << "/etc/hostname";
        QTest::newRow("climbing") << "UnitBmp"
                                  << "../../Tallyboard/Gui/unit_panel.bmp";
        // "x/.." cancels itself out and leaves "../lesson_panel.bmp". Looking only at the
        // beginning of the name would miss the climb.
        QTest::newRow("climbing inside the name") << "LessonBmp"
                                                  << "x/../../lesson_panel.bmp";
    }
    void pictureNamesThatLeaveTheirFolder()
    {
        QFETCH(QString, setting);
        QFETCH(QString, name);
        installation->setSetting(setting, name);
        expectSetUp({ConfigurationError, QStringLiteral("RequestClose")});
    }

    // --- progress files ---

    // Only the records the header names are read, however long the file.
    void aHundredMegabyteProgressFileIsReadByItsRecords()
    {
        const QString path = installation->learnerFolder() + QStringLiteral("/progress.dat");
        ProgressHeader header;
        // Record numbers count the header as the first. 2 is therefore the first record listed
        // below, the position, and 3 the second, which holds the 75 seconds checked at the end.
        header.PositionRecord = 2;
        header.ItemRecord[0] = 3;
        writeProgressFile(path, header,
                          {ProgressRecord{QStringLiteral("1.3.2.4"), 46000.5, 0},
                           ProgressRecord{QStringLiteral("1.3.2.2"), 46000.5, 75}});
        // Grows the file to 104,857,600 bytes behind its records. Reading to the end of the file
        // would now show clearly in the byte count.
        QVERIFY(QFile::resize(path, 100 * 1024 * 1024)); // sparse: no disk needed
        QVERIFY(init(4));
        watchProgressFile(path); // reads it all once, before the count starts
        // Taken just before the two messages, so the count covers the reading of the progress file
        // and the start-up but not Init.
        const qint64 before = bytesReadByProcess();
        tool->Message(path);
        tool->Message(QVariant::fromValue<QObject*>(course.get()));
        const qint64 read = bytesReadByProcess() - before;
        QCOMPARE(reports(*manager), QStringList());
        // The limit is 1 MiB, about a hundredth of the file. That leaves room for other reading by
        // the process, such as of /proc/self/io itself.
        QVERIFY2(read < 1024 * 1024, qPrintable(QString::number(read)));
        QCOMPARE(course->find(QStringLiteral("1.3.2.2"))->TotalSeconds(), 75.0);
        QCOMPARE(topLevelCount(tree("SSLessonTree")) > 0, true); // the position's unit shows
    }

    // --- course files ---

    // The most the keys address: 255 units of 255 lessons, every one listed and reachable.
    void aCourseAtTheKeysLimit()
    {
        QByteArray json = "{\"title\": \"Keys' limit\", \"items\": [";
        for (int unit = 1; unit <= 255; ++unit) {
            json += QStringLiteral("{\"ToolId\": \"1.%1\", \"ItemType\": 1, \"Title\": \"Unit %1\"},")
                        .arg(unit)
                        .toUtf8();
            for (int lesson = 1; lesson <= 255; ++lesson)
                json +=
                    QStringLiteral("{\"ToolId\": \"1.%1.%2\", \"ItemType\": 0, \"Title\": \"Lesson %2\"},")
                        .arg(unit)
                        .arg(lesson)
                        .toUtf8();
        }
        // Every entry was written with a comma behind it. The last one has to go, since JSON
        // allows no trailing comma.
        json.chop(1);
        json += "]}";
        // Replaces the fixture's course, which has to happen before the tool is given the
        // collection.
        course = readCourse(json, QStringLiteral("keys' limit")).items;
        // 255 unit items and 255 * 255 = 65025 lessons make 65280, which is 255 * 256.
        QCOMPARE(course->Count(), 255 * 256);
        QCOMPARE(course->find(QStringLiteral("1.255.255"))->IndexKey(), 255 * 65536 + 255);

        QVERIFY(init(4));
        start();
        QCOMPARE(reports(*manager), QStringList());
        QTreeView* units = tree("SSUnitTree");
        QCOMPARE(topLevelCount(units), 255);
        // Rows count from 0, so 254 is the 255th and last unit.
        ShownNode last = topLevelNode(units, 254);
        units->scrollToBottom();
        // Asked for after scrolling, because a row's rectangle is relative to the visible part of
        // the tree and changes with the scroll position.
        const QPoint at = last.rect().center();
        // A click outside the viewport would miss the row, and the lesson count below would then
        // blame the wrong thing.
        QVERIFY(units->viewport()->rect().contains(at));
        movePointer(units->viewport(), at);
        QTest::mouseClick(units->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(topLevelCount(tree("SSLessonTree")), 255);
        // The node carries the item's ToolId as user data, so the check identifies the lesson
        // itself and not just its caption.
        QCOMPARE(topLevelNode(tree("SSLessonTree"), 254).data(Qt::UserRole).toString(),
                 QStringLiteral("1.255.255"));
    }

    // The whole-unit rule, asked once or for many units from one reading of the keys: the unit's
    // first run of items counts, and a key that cannot be read fails the scans that reach it.
    void unitEnteredScansTheFirstRunOfItsUnit_data()
    {
        QTest::addColumn<QString>("items"); // "key" + "+" entered lesson, "-" lesson not entered,
                                            // "u" unit; "?" an item without members
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("expected"); // 1 entered, 0 not, or the error
        // A local text that hides the fixture's course. It holds three units: one fully entered,
        // one with a lesson left, and one without lessons.
        const QString course = QStringLiteral("1.1u 1.1.1+ 1.1.2+ 1.2u 1.2.1+ 1.2.2- 1.3u");
        QTest::newRow("all its lessons entered") << course << 1 << 1;
        QTest::newRow("one lesson not entered") << course << 2 << 0;
        // A unit item without lessons counts as entered because nothing in its run is left open.
        // Unit 4 in the next row has no run at all and counts as not entered.
        QTest::newRow("no lessons: the unit item alone") << course << 3 << 1;
        QTest::newRow("no items") << course << 4 << 0;
        QTest::newRow("the last run ends with the collection") << QStringLiteral("1.1u 1.1.1+") << 1 << 1;
        // The first run of unit 1 ends at "1.2u". The lesson 1.1.2, not entered, comes after it
        // and changes nothing.
        QTest::newRow("a later run does not count") << QStringLiteral("1.1u 1.1.1+ 1.2u 1.1.2-") << 1 << 1;
        // Unit 2 first appears as the single lesson 1.2.1, which isn't entered. That settles the
        // answer, although its later run is complete.
        QTest::newRow("the run starts before the unit item")
            << QStringLiteral("1.2.1- 1.1u 1.2u 1.2.2+") << 2 << 0;
        // The scan for unit 2 has to read the key of the nameless item on its way, so the call
        // fails before it gets to the run.
        QTest::newRow("an unreadable key before the run")
            << QStringLiteral("1.1u ? 1.2u 1.2.1+") << 2 << int(AutomationError::MemberNotSupported);
        // The scan stops at "1.2u", where the run of unit 1 ends, and never reaches the unreadable
        // item.
        QTest::newRow("an unreadable key after the run") << QStringLiteral("1.1u 1.1.1+ 1.2u ?") << 1 << 1;
        // Unit 7 isn't there, so the scan goes on to the end and meets the unreadable key. The
        // result is a failure and not 0.
        QTest::newRow("an unreadable key, no run before it")
            << QStringLiteral("1.1u ?") << 7 << int(AutomationError::MemberNotSupported);
    }
    void unitEnteredScansTheFirstRunOfItsUnit()
    {
        QFETCH(QString, items);
        QFETCH(int, unit);
        QFETCH(int, expected);
        LooseCollection menu;
        for (const QString& word : items.split(u' ')) {
            if (word == QLatin1String("?")) {
                // A bare QObject has no properties, so reading its key fails as a member that
                // isn't supported.
                menu.items.push_back(std::make_unique<QObject>());
                continue;
            }
            MenuItem item;
            // Taking off the last character leaves the key, and that character then sets the kind
            // and the entered state. "1.2.1+" becomes an entered lesson with the IndexKey 2 *
            // 65536 + 1 = 131073.
            const QString key = word.chopped(1);
            const QStringList parts = key.split(u'.');
            item.setToolId(key);
            item.setIndexKey(parts.at(1).toInt() * 65536 + parts.last().toInt());
            item.setItemType(word.endsWith(u'u') ? 1 : 0);
            item.setEntered(word.endsWith(u'+'));
            menu.items.push_back(std::make_unique<LooseItem>(item));
        }
        bool once = false;
        // 0 and 1 are answers and larger numbers are errors, so an expected answer means that
        // errorOf has to give 0.
        QCOMPARE(errorOf([&] { once = unitEntered(&menu, qint16(unit)); }), expected > 1 ? expected : 0);
        // Built outside errorOf on purpose: an unreadable key must not make the construction fail.
        // The failure may come only when a unit is asked for whose scan reaches that key.
        const UnitRuns runs(menu);
        bool many = false;
        QCOMPARE(errorOf([&] { many = runs.entered(qint16(unit)); }), expected > 1 ? expected : 0);
        // After a failure neither variable was assigned, so the answers are compared only when one
        // was expected.
        if (expected <= 1) {
            QCOMPARE(once, expected == 1);
            QCOMPARE(many, expected == 1);
        }
        // Checked after the failing rows too: no call may leave an override cursor behind.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // --- host faults ---

    void aManagerWhoseReportsFail()
    {
        // The manager has to be replaced before Init, which hands it to the tool.
        manager = std::make_unique<FailingManager>(host.get(), FailingManager::Reports);
        installation->setSetting(QStringLiteral("UnitFontSize"), QString());
        // The report fails inside the set-up, then inside the trap: the call fails with it.
        QCOMPARE(errorOf([&] { init(2); }), int(AutomationError::ObjectRequired));
        // The host's window must be usable again even though the call ended in an exception.
        QVERIFY(host->isEnabled());
    }

    void aManagerWhoseReportsFailDuringStartup()
    {
        manager = std::make_unique<FailingManager>(host.get(), FailingManager::Reports);
        QVERIFY(init(4));
        // The folder "none" doesn't exist, so the progress file can be neither opened nor created
        // there.
        const QString unopenable = installation->learnerFolder() + QStringLiteral("/none/progress.dat");
        // The path alone causes no failure. It is first used when the collection arrives and
        // completes the start-up.
        tool->Message(unopenable);
        // Start-up reports the file; the failing report is the call's failure.
        QCOMPARE(errorOf([&] { tool->Message(QVariant::fromValue<QObject*>(course.get())); }),
                 int(AutomationError::ObjectRequired));
        QVERIFY(host->isEnabled());
        watchProgressFile(unopenable);
    }

    void aManagerWhoseCloseRequestsFail()
    {
        manager = std::make_unique<FailingManager>(host.get(), FailingManager::CloseRequests);
        QVERIFY(init(2));
        start();
        QWidget* window = toolWindow();
        // The user's close and the exit button: the handlers keep the failure to themselves.
        QVERIFY(!window->close());
        QTest::mouseClick(control<QAbstractButton>("roseExit"), Qt::LeftButton);
        // One request for each of the two attempts. They are listed although both failed, because
        // the manager records a call before it throws.
        QCOMPARE(reports(*manager), (QStringList{"RequestClose", "RequestClose"}));
        QVERIFY(window->isVisible());
    }

    void aFailedSetUpWhoseCloseRequestFails()
    {
        manager = std::make_unique<FailingManager>(host.get(), FailingManager::CloseRequests);
        installation->setSetting(QStringLiteral("ToolFontSize"), QString());
        // Unlike a failing report, a failing close request doesn't leave Init as an exception.
        // Init returns false, and the failure becomes a third report that names the call and the
        // host's own text.
        QVERIFY(!init(2));
        QCOMPARE(reports(*manager),
                 (QStringList{ConfigurationError, "RequestClose",
                              QStringLiteral("12 ") + RequestorError + QStringLiteral(": RequestClose: no closing now")}));
        QVERIFY(host->isEnabled());
    }

    void aRequesterThatCannotBeCreated()
    {
        CInfoRequestor::setCreatable(false);
        // Without the requester there is no close request either: the single report and the false
        // result are all the host gets.
        QVERIFY(!init(2));
        QCOMPARE(reports(*manager),
                 QStringList{QStringLiteral("12 ") + RequestorError +
                             QStringLiteral(": InfoRequest.CInfoRequestor could not be created: No plug-in serves "
                                            "the identifier \"InfoRequest.CInfoRequestor\"")});
    }

    void toolPathsThatFailOrAreEmpty_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("expected");
        // What failed, in the host's own words.
        QTest::newRow("fails") << true << QString()
                               << QStringList{QStringLiteral("12 ") + RequestorError +
                                              QStringLiteral(": GetToolPath(\"Tallyboard\", \"\"): no tools here")};
        QTest::newRow("empty") << false << QString() << QStringList{"0 No file name given", "RequestClose"};
        // The expected path has a single slash in front of the file name, so a folder that already
        // ends in one must not get a second.
        QTest::newRow("the root folder")
            << false << QStringLiteral("/")
            << QStringList{"0 File not found: /1.L.tallyboardbk.bmp", "RequestClose"};
    }
    void toolPathsThatFailOrAreEmpty()
    {
        QFETCH(bool, fails);
        QFETCH(QString, answer);
        QFETCH(QStringList, expected);
        // Captures by value, so a stored copy of the function refers to none of this test's
        // locals.
        CInfoRequestor::setToolPathAnswer([fails, answer](const QString&, const QString&) -> QString {
            if (fails)
                throw AutomationError(AutomationError::FileNotFound, QStringLiteral("no tools here"));
            return answer;
        });
        // Whatever the working folder holds, an empty path opens nothing there.
        QTemporaryDir elsewhere;
        // Puts a complete settings file in the working folder. If an empty path were taken as
        // relative, the tool would find it there and the reports would differ.
        QVERIFY(
            writeFile(elsewhere.filePath(QStringLiteral("tallyboard.cfg")), readAll(installation->config())));
        const QString folder = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        const bool ok = init(2);
        // Restored before the first check, since a failing check returns at once and would leave
        // later tests in a folder that is about to be deleted.
        QDir::setCurrent(folder);
        QVERIFY(!ok);
        QCOMPARE(reports(*manager), expected);
    }

    void aHostWindowHandleThatNamesNoWindow_data()
    {
        QTest::addColumn<qint32>("initType");
        QTest::newRow("0 MDI child") << 0;
        QTest::newRow("2 top-level") << 2;
        QTest::newRow("4 host child") << 4;
    }
    void aHostWindowHandleThatNamesNoWindow()
    {
        QFETCH(qint32, initType);
        const WId noWindow = 0x7fffff00;
        // Either result is allowed for a handle without a window. The test asks only that the host
        // stays untouched and that what is reported has the usual form.
        const bool ok = tool->Init(manager.get(), ResID, false, initType, noWindow);
        if (ok)
            start();
        QVERIFY(host->isEnabled()); // never touched: it was not named
        // A report is either the close request or begins with its code, so its first character has
        // to be a digit.
        for (const QString& report : reports(*manager))
            QVERIFY2(report == QLatin1String("RequestClose") || report.at(0).isDigit(), qPrintable(report));
    }

    void menuItemsOfAnotherShape_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("named"); // what a report says of the item and the member
        // Names just the first member found missing, without an item, since this shape applies to
        // the whole course.
        QTest::newRow("no progress members") << "bare" << "member Entered:";
        QTest::newRow("a key that is no number")
            << "key text" << "The item \"1.2.1\", member IndexKey: \"one\" is not a number";
        QTest::newRow("an item type that is a date")
            << "type date" << "The item \"1.2.1\", member ItemType: A QDateTime is not a number";
        QTest::newRow("a title that is a list") << "title list" << "The item \"1.2.1\", member Title:";
        // Without a ToolId to name it by, the item's place in the collection.
        QTest::newRow("a ToolId that is a list") << "key list" << "The item at position";
    }
    void menuItemsOfAnotherShape()
    {
        QFETCH(QString, shape);
        QFETCH(QString, named);
        // "bare" turns the whole course into items without progress members. The other shapes
        // change one member of "1.2.1" and leave its neighbours sound, so the report has to pick
        // out the right item.
        loose = looseCourse([&](const MenuItem& item) -> std::unique_ptr<QObject> {
            if (shape == QLatin1String("bare"))
                return std::make_unique<BareItem>(item);
            auto odd = std::make_unique<LooseItem>(item);
            if (item.ToolId() == QLatin1String("1.2.1")) {
                if (shape == QLatin1String("key text"))
                    odd->setProperty("IndexKey", QStringLiteral("one"));
                if (shape == QLatin1String("type date"))
                    odd->setProperty("ItemType", QDateTime::currentDateTime());
                if (shape == QLatin1String("title list"))
                    odd->setProperty("Title", QStringList{"a", "b"});
                // The key is also what a report names an item by, so this row needs the
                // description by position.
                if (shape == QLatin1String("key list"))
                    odd->setProperty("ToolId", QVariantList{1, 2});
            }
            return odd;
        });
        startWithLooseCourse();
        // The fill that meets the item reports it with code 1 and the window still shows.
        const QStringList seen = reports(*manager);
        QVERIFY(!seen.isEmpty());
        for (const QString& report : seen)
            QVERIFY2(report.startsWith(QLatin1String("1 ")) || report.startsWith(QLatin1String("0 ")),
                     qPrintable(report));
        QVERIFY(toolWindow()->isVisible());
        // One report that names the item and member is enough, as others may come from the same
        // fault.
        QVERIFY2(std::any_of(seen.begin(), seen.end(), [&](const QString& report) { return report.contains(named); }),
                 qPrintable(seen.join(u'\n')));
        // Clicks on whatever was listed go through the same checks without escaping.
        for (int i = 0; i < topLevelCount(tree("SSUnitTree")); ++i) {
            // The count and the row's position are asked for again on every round, because a click
            // may change what the trees show.
            QTreeView* units = tree("SSUnitTree");
            const QPoint at = topLevelNode(units, i).rect().center();
            movePointer(units->viewport(), at);
            QTest::mouseClick(units->viewport(), Qt::LeftButton, {}, at);
        }
    }

    void aCollectionThatChangesWhileShown()
    {
        // Each item is well formed here. Only the contents of the collection change.
        loose = looseCourse([](const MenuItem& item) { return std::make_unique<LooseItem>(item); });
        startWithLooseCourse();
        QCOMPARE(reports(*manager), QStringList());
        QTreeView* units = tree("SSUnitTree");
        QVERIFY(topLevelCount(units) > 1);
        const QPoint second = topLevelNode(units, 1).rect().center();

        // Every item goes, then the first half comes back: clicks list what is there now.
        std::vector<std::unique_ptr<QObject>> kept = std::move(loose->items);
        // A moved-from vector may hold anything the library leaves there, so it is emptied
        // explicitly before it is used again.
        loose->items.clear();
        movePointer(units->viewport(), second);
        QTest::mouseClick(units->viewport(), Qt::LeftButton, {}, second);
        // The unit still stands in its tree, but clicking it finds no lessons in the menu any more
        // and empties the lesson tree.
        QCOMPARE(topLevelCount(tree("SSLessonTree")), 0);
        // Only the first half returns. The rest stays owned by "kept" until the test ends.
        for (std::size_t i = 0; i < kept.size() / 2; ++i)
            loose->items.push_back(std::move(kept[i]));
        QTest::mouseClick(units->viewport(), Qt::LeftButton, {},
                          topLevelNode(units, 0).rect().center());
        QVERIFY(toolWindow()->isVisible());
    }

    // The tool holds the collection weakly: once the host deletes it, clicks, moves and the cursor
    // check end quietly (the lesson tree keeps its nodes), and the tool still closes as asked.
    void aCollectionTheHostDeletes()
    {
        QVERIFY(init(2));
        start();
        QTreeView* units = tree("SSUnitTree");
        QTreeView* lessons = tree("SSLessonTree");
        // Finds the row's place anew for each click and moves the pointer there first, as a user
        // would.
        const auto click = [units](int row) {
            const QPoint at = topLevelNode(units, row).rect().center();
            movePointer(units->viewport(), at);
            QTest::mouseClick(units->viewport(), Qt::LeftButton, {}, at);
        };
        click(0);
        QVERIFY(topLevelCount(lessons) > 0);
        // Kept as text, because it is compared after the collection it came from is gone.
        const QString lessonsBefore = topLevelNode(lessons, 0).text();
        // Destroys the collection and leaves the tool running, so every later access has to notice
        // that it no longer exists.
        course.reset();

        click(1);
        const QPoint lesson = topLevelNode(lessons, 0).rect().center();
        movePointer(lessons->viewport(), lesson);
        QTest::mouseClick(lessons->viewport(), Qt::LeftButton, {}, lesson);
        // Fires the timer's signal directly, so the cursor check runs at this point without
        // waiting for the interval.
        QMetaObject::invokeMethod(toolWindow()->findChild<QTimer*>(QStringLiteral("tmrCursorCheck")),
                                  "timeout");

        QCOMPARE(topLevelNode(lessons, 0).text(), lessonsBefore);
        QVERIFY(toolWindow()->isVisible());
        QCOMPARE(reports(*manager), QStringList());
        tool->Shutdown();
        // The window may only disappear now, at the host's request, and not when the collection
        // was lost.
        QVERIFY(!toolWindow()->isVisible());
    }

    // What a handler swallows goes to the tool's log, which is off until the rules turn it on.
    void swallowedFailuresReachTheLogOnlyWhenAskedFor()
    {
        QVERIFY(init(2));
        start();
        QTreeView* units = tree("SSUnitTree");
        course.reset(); // every handler's read of the menu now fails
        // Static because a message handler is a plain function pointer, so the lambda below can't
        // capture a local list.
        static QStringList logged;
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext& context, const QString& message) {
                // Keeps messages of the tool's own category only, so output from Qt or others
                // can't spoil the comparison with an empty list.
                if (context.category && QLatin1String(context.category) == QLatin1String("tallyboard"))
                    logged.append(message);
            });
        // Runs on every way out, including the early return of a failed check. Without it the
        // handler and the filter rule would stay in force for later tests.
        const auto cleanup = qScopeGuard([previous] {
            qInstallMessageHandler(previous);
            QLoggingCategory::setFilterRules(QString());
        });
        // Delivered as the tree delivers a move over its first row, at once.
        const QPoint at = topLevelNode(units, 0).rect().center();
        const auto moveOver = [at] {
            // Qt finds the handler by its name and argument types at run time, so the types in the
            // Q_ARG list have to match its signature exactly. The check around the call catches a
            // mismatch, which would otherwise look like a quiet handler.
            QVERIFY(QMetaObject::invokeMethod(handlerOf("SSUnitTree_MouseMove"), "SSUnitTree_MouseMove",
                                              Q_ARG(qint16, 0), Q_ARG(qint16, 0), Q_ARG(float, at.x()),
                                              Q_ARG(float, at.y())));
        };

        // The same move is made twice, once with the category off and once with it on. Only the
        // filter rule differs, so the message in the second run shows that the first failed
        // silently as well.
        moveOver();
        QCOMPARE(logged, QStringList());
        QLoggingCategory::setFilterRules(QStringLiteral("tallyboard.debug=true"));
        moveOver();
        QVERIFY2(!logged.isEmpty() && logged.first().startsWith(QLatin1String("hover: ")),
                 qPrintable(logged.join(u'\n')));
    }
};

// Needs the full application object, since the tests create real windows and send them mouse
// events.
QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
