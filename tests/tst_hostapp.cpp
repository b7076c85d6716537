// tallyboard-host as a program: run without a display on real files, its report, picture, exit
// status and script steps checked.
#include "CourseFile.h"
#include "HostApplication.h"
#include "HostWindow.h"
#include "Invariants.h"
#include "MenuData.h"
#include "ScriptRunner.h"
#include "config/SkinSettings.h"
#include "ToolManager.h"
#include "WindowReport.h"

#include <QAbstractButton>
#include <QAction>
#include <QListWidget>

#include <QDataStream>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace tallyboard::host;

namespace {

// The outcome of one host process. The status stays -1 when the process could not start, ran past
// the time limit or ended by a crash. The tests expect codes from 0 to 3, so -1 fails each of
// their comparisons.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// The bytes of a file. A file that cannot be opened gives the same empty array as an empty file,
// so a before-and-after comparison means something only where the file is known to exist.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The object a JSON file holds. A file that is missing, does not parse or holds an array gives an
// empty object. Lookups in that give undefined values, which toString(), toInt() and toArray()
// turn into empty ones, so a report that was not written shows up as a failed comparison and not
// as a crash.
QJsonObject readJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Replaces the whole file and tells whether all the bytes were taken; an empty text counts as
// written, since 0 equals 0. The QFile closes on return, which flushes it, so a host process
// started next reads the full contents.
bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// A setting of the sample skin as a colour value.
qint32 skinColour(const QString& name)
{
    // Read from the sample skin at each call, so the tests follow a colour changed there without a
    // number of their own.
    QFile file(QStringLiteral(SAMPLE_TOOLS_DIR "/Tallyboard/tallyboard.cfg"));
    // The reports give -1 for a node without a colour of its own, so a setting that cannot be read
    // gives -2: it must not pass for such a node.
    if (!file.open(QIODevice::ReadOnly))
        return -2;
    // MultilineOption lets ^ match at the start of each line and not just of the file. The name
    // goes into the pattern unescaped, so it must hold no characters special to a regular
    // expression.
    const QRegularExpression rgb(QStringLiteral("^%1=RGB\\((\\d+),(\\d+),(\\d+)\\)").arg(name),
                                 QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = rgb.match(QString::fromUtf8(file.readAll()));
    if (!match.hasMatch())
        return -2;
    // Red is the lowest byte, then green, then blue, as in the reports: RGB(1,2,3) gives 1 + 2 *
    // 256 + 3 * 65536 = 197121.
    return match.captured(1).toInt() + 256 * match.captured(2).toInt() + 65536 * match.captured(3).toInt();
}

// A progress file as README.md describes it: the header, the position as record 2, then the items.
QByteArray progressFile(const QString& position, const QList<std::pair<QString, double>>& items)
{
    // The header is 28 numbers of two bytes, 56 in all, and a record is 40 + 8 + 8 = 56 bytes too,
    // so the header fills the place of record 1. With three items the header reads 2, 3, 4, 5 and
    // then 24 zeros, and the file is 5 * 56 = 280 bytes long. The header has room for 27 items.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, and the setting has to come before the
    // first number is written.
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    out << qint16(2);
    for (int i = 0; i < 27; ++i)
        out << qint16(i < items.size() ? i + 3 : 0);
    const auto record = [&out](const QString& key, double seconds) {
        // Padded with spaces or cut to exactly 40 bytes, so the raw write below stays inside the
        // array and the records keep one length. writeRawData() adds no length in front, which the
        // << operator would do for a byte array.
        const QByteArray text = key.toLatin1().leftJustified(40, ' ', true);
        out.writeRawData(text.constData(), 40);
        out << 46000.75 << seconds;
    };
    // The order has to match the numbers in the header: the position is written first, as record
    // 2, then the item at index i as record i + 3.
    record(position, 0);
    for (const auto& [key, seconds] : items)
        record(key, seconds);
    return bytes;
}

// Searches depth first and returns the first node with the key, or an empty object. A node that
// was found holds at least its key, so an empty result from a branch can only mean that the search
// goes on with the next one.
QJsonObject nodeIn(const QJsonArray& nodes, const QString& key)
{
    for (const QJsonValue& node : nodes) {
        if (node[QStringLiteral("key")].toString() == key)
            return node.toObject();
        if (const QJsonObject child = nodeIn(node[QStringLiteral("children")].toArray(), key);
            !child.isEmpty())
            return child;
    }
    return {};
}

// A node of a tree of a report's window, at any depth, or an empty object.
QJsonObject node(const QJsonObject& report, const char* tree, const QString& key)
{
    return nodeIn(report[QStringLiteral("window")][QLatin1String(tree)][QStringLiteral("nodes")].toArray(),
                  key);
}

// The keys of a tree's roots alone, in the report's order, so that comparing with courseKeys()
// checks the order and the completeness at once. A tree that is not in the report gives an empty
// list.
QStringList topLevelKeys(const QJsonObject& report, const char* tree)
{
    QStringList keys;
    for (const QJsonValue& node :
         report[QStringLiteral("window")][QLatin1String(tree)][QStringLiteral("nodes")].toArray())
        keys << node[QStringLiteral("key")].toString();
    return keys;
}

// The names of the tool's calls on the host, in the order the report lists them. A report that was
// not written gives an empty list as well, so a test that expects no calls has to check something
// else in the same report too.
QStringList callNames(const QJsonObject& report)
{
    QStringList names;
    for (const QJsonValue& call : report[QStringLiteral("calls")].toArray())
        names << call[QStringLiteral("call")].toString();
    return names;
}

// The sample course's items of a kind (1 unit, 0 lesson) under a parent key, in course order.
QStringList courseKeys(int itemType, const QString& under = QStringLiteral("1"))
{
    const Course course = readCourseFile(QStringLiteral(SAMPLE_COURSE_FILE));
    QStringList keys;
    // The collection counts from 1 to Count(), unlike the lists and JSON arrays in these tests.
    for (int i = 1; i <= course.items->Count(); ++i) {
        const MenuItem* item = course.items->itemAt(i);
        // Keeps direct children only. Under "1", the key "1.3" has one dot and stays, while
        // "1.3.2" has two and is dropped. The dot added to the prefix keeps "1.10.2" from counting
        // as a child of "1.1".
        if (item->ItemType() == itemType && item->ToolId().startsWith(under + u'.') &&
            item->ToolId().count(u'.') == under.count(u'.') + 1)
            keys << item->ToolId();
    }
    return keys;
}

QString unitOf(const QString& key)
{
    return key.section(u'.', 0, 1);
}

} // namespace

// Most tests run the host as a process of its own in a temporary folder, then judge it by its exit
// status, its two output streams and the JSON reports it wrote there. File names in arguments and
// script steps are mostly relative, because that folder is the process's working directory. The
// functions ending in _data supply the rows for the test of the same name.
// watchingTheSkinFollowsAnAuthorsEdits() edits files while the host runs, and
// toolsMenuLaunchesTheToolAgain() builds the session in the test process.
class TestHostApp : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // The full path of a name in the current temporary folder; an empty name gives the folder
    // itself. It needs the folder that init() makes.
    QString path(const QString& name) const { return m_dir->filePath(name); }

    // language: the LANG the host runs under; none keeps the test's own. environment: NAME=value
    // entries set last.
    Run runHost(const QStringList& arguments, const QString& language = {}, const QStringList& environmentAdded = {})
    {
        // Starts the host, waits for it to end and returns what it left. The environment is a copy
        // of the test's own, changed for this process alone, so one run cannot affect the next.
        QProcess host;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LC_ALL and LC_MESSAGES take precedence over LANG, and LANGUAGE can override the language
        // of messages, so any of them left over from the test's environment could hide the
        // language asked for.
        if (!language.isEmpty()) {
            environment.remove(QStringLiteral("LC_ALL"));
            environment.remove(QStringLiteral("LC_MESSAGES"));
            environment.remove(QStringLiteral("LANGUAGE"));
            environment.insert(QStringLiteral("LANG"), language);
        }
        // No display: the host must choose the offscreen platform itself.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // A platform set for the test program itself would otherwise be inherited and make the
        // choice in the host's place.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // Split at the first equals sign only, so a value may contain more of them.
        // "XDG_RUNTIME_DIR=" sets the variable to an empty value and does not remove it. Coming
        // after the removals above, an entry such as "DISPLAY=:97" can put a display back.
        for (const QString& entry : environmentAdded)
            environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        host.setProcessEnvironment(environment);
        host.setWorkingDirectory(m_dir->path());
        // Whichever learner's file the host hands the tool, the run leaves it as it was.
        const qsizetype progress = arguments.indexOf(QStringLiteral("--progress"));
        // The file is resolved as the host will see it: a relative name against the run's folder,
        // an absolute one as it stands. The option and its value must be two separate arguments to
        // be noticed here. Without the option the sample learner's file is watched.
        const QString progressFile = progress >= 0 && progress + 1 < arguments.size()
                                         ? QDir(m_dir->path()).absoluteFilePath(arguments.at(progress + 1))
                                         : QStringLiteral(SAMPLE_LEARNER_FILE);
        // The watch starts before the host does, and the guard compares on every way out of this
        // function, also after a time-out. The guard is declared after the watch and so is
        // destroyed first, while the watch it refers to still exists.
        const tallyboard::testing::ProgressFileWatch watch(progressFile);
        const auto verifyProgressFile = qScopeGuard([&watch] { watch.verify(); });
        host.start(QStringLiteral(HOST_EXECUTABLE), arguments);
        Run run;
        // waitForFinished() goes on collecting both output channels while it waits, so a host that
        // prints much does not block on a full pipe.
        if (!host.waitForStarted() || !host.waitForFinished(90000)) {
            host.kill();
            // Waits for the killed process to be gone, so that the QProcess is not destroyed with
            // a running child. The Run returned has status -1 and no output.
            host.waitForFinished();
            return run;
        }
        // After a crash exitCode() has no meaning, so only a normal end passes it on.
        run.status = host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
        run.out = QString::fromUtf8(host.readAllStandardOutput());
        run.err = QString::fromUtf8(host.readAllStandardError());
        return run;
    }

    // Runs a script; its reports are read from the temporary folder.
    Run runScript(const QByteArray& script, const QStringList& arguments = {})
    {
        // The script has the same name in every run, so a second script in one test replaces the
        // first. If it cannot be written the host is not started, and the status of -1 fails the
        // test.
        if (!writeText(path(QStringLiteral("steps.txt")), script))
            return {};
        return runHost(QStringList{QStringLiteral("--script"), QStringLiteral("steps.txt")} + arguments);
    }

    // Takes a setting's line out of a skin file.
    static void removeSetting(const QString& config, const QString& name)
    {
        // A failed check in here leaves only this function: the failure is recorded, but the
        // calling test goes on to its next statement.
        QFile file(config);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        // Closed before writeText() opens the same path for writing.
        file.close();
        const qsizetype before = lines.size();
        // The equals sign belongs to the comparison, so a setting whose name merely begins with
        // this one keeps its line. Splitting and joining at the same character leaves the other
        // lines and the file's end as they were.
        lines.removeIf([&name](const QString& line) { return line.startsWith(name + u'='); });
        // Exactly one line must go. A misspelt name would remove none, and the host would then run
        // on an unspoilt skin.
        QCOMPARE(lines.size(), before - 1);
        QVERIFY(writeText(config, lines.join(u'\n').toUtf8()));
    }

    // Copies the sample tools folder, with its subfolders, to "tools" in the temporary folder and
    // returns that path, so a test can spoil or rename the copy. QFile::copy() does not overwrite,
    // so a second call in the same test leaves files that are still there with the changes made to
    // them.
    QString copyOfSampleTools()
    {
        const QDir sample(QStringLiteral(SAMPLE_TOOLS_DIR));
        const QString tools = path(QStringLiteral("tools"));
        QDirIterator it(sample.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = tools + u'/' + sample.relativeFilePath(source);
            // QFile::copy() does not create folders, so the target's folder has to exist first.
            // Folders that hold no files are not carried over.
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(source, target);
        }
        return tools;
    }

private slots:
    // QtTest calls this before every test function and again before every data row. Assigning the
    // new folder deletes the one before with all it holds, so no row finds a report or picture
    // left by another. When the check fails, QtTest does not run the test that was to follow.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // The first row passes no InitType, to check what the host does by itself. InitType 1 has no
    // row here; theToolLiesWhereTheHostShowsIt() runs it.
    void sampleInstallation_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("hostEnabled");
        QTest::newRow("0 MDI child (no arguments but the report)") << QStringList{} << true;
        QTest::newRow("2 top-level") << QStringList{"--init-type", "2"} << true;
        // The run ends while the modal window is up, the host window still disabled under it.
        QTest::newRow("3 modal") << QStringList{"--init-type", "3"} << false;
        QTest::newRow("4 host child") << QStringList{"--init-type", "4"} << true;
    }
    // Checks a plain start from the outside in: the report's general values, the window, the two
    // trees against the course, the chosen unit against the learner's description, and last the
    // study times in the menu items.
    void sampleInstallation()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, hostEnabled);
        const Run run = runHost(QStringList{"--report", "report.json"} + arguments);
        QCOMPARE(run.status, 0);
        const QJsonObject report = readJson(path(QStringLiteral("report.json")));
        QCOMPARE(report[QStringLiteral("init")], QJsonValue(true));
        // A start without trouble makes no call on the host, neither an error report nor a request
        // to close.
        QCOMPARE(callNames(report), QStringList());
        QCOMPARE(report[QStringLiteral("hostEnabled")], QJsonValue(hostEnabled));
        QCOMPARE(report[QStringLiteral("script")].toArray().size(), 0);
        // The process's memory: the heap in use is a part of what is resident.
        const double resident = report[QStringLiteral("residentKiB")].toDouble();
        const double heap = report[QStringLiteral("heapKiB")].toDouble();
        QVERIFY2(heap > 0 && heap < resident,
                 qPrintable(QStringLiteral("%1 of %2 KiB").arg(heap).arg(resident)));

        const QJsonObject window = report[QStringLiteral("window")].toObject();
        QCOMPARE(window[QStringLiteral("caption")].toString(), QStringLiteral("Tallyboard"));
        QCOMPARE(window[QStringLiteral("visible")], QJsonValue(true));
        QCOMPARE(window[QStringLiteral("labels")][QStringLiteral("lblUserName")][QStringLiteral("text")]
                     .toString(),
                 QStringLiteral("Learner7"));
        // The expected keys come from the course file and not from a list in the test, so units
        // added to the sample need no change here.
        QCOMPARE(topLevelKeys(report, "unitTree"), courseKeys(1));

        // The sample learner's current unit is chosen and open, its lessons listed.
        const QJsonObject learner = readJson(QStringLiteral(SAMPLE_LEARNER_DESCRIPTION));
        const QString position = learner[QStringLiteral("position")].toString();
        // An unreadable description would give an empty position, and the checks below would then
        // fail for a reason that has nothing to do with the host. The test stops here instead.
        QVERIFY(!position.isEmpty());
        const QString unit = unitOf(position);
        // Walks over all units and not just the chosen one, to show that exactly one is open and
        // coloured. The others must report -1, the value of a node without a background of its
        // own.
        for (const QString& key : courseKeys(1)) {
            const QJsonObject unitNode = node(report, "unitTree", key);
            QCOMPARE(unitNode[QStringLiteral("expanded")].toBool(), key == unit);
            QCOMPARE(unitNode[QStringLiteral("back")].toInt(),
                     key == unit ? skinColour("SelectedBackRGB") : -1);
        }
        QCOMPARE(node(report, "unitTree", unit)[QStringLiteral("fore")].toInt(),
                 skinColour("SelectedForeRGB"));
        QCOMPARE(topLevelKeys(report, "lessonTree"), courseKeys(0, unit));
        QVERIFY(
            node(report, "lessonTree", position.section(u'.', 0, 2))[QStringLiteral("expanded")].toBool());

        // The progress reached the menu items, in collection order.
        const QJsonArray menu = report[QStringLiteral("menu")].toArray();
        const Course course = readCourseFile(QStringLiteral(SAMPLE_COURSE_FILE));
        QCOMPARE(menu.size(), course.items->Count());
        QHash<QString, QJsonObject> byKey;
        for (int i = 0; i < menu.size(); ++i) {
            // The report's array counts from 0 and the collection from 1, hence i + 1 on the one
            // side only.
            QCOMPARE(menu[i][QStringLiteral("ToolId")].toString(), course.items->itemAt(i + 1)->ToolId());
            byKey.insert(menu[i][QStringLiteral("ToolId")].toString(), menu[i].toObject());
        }
        for (const QJsonValue& studied : learner[QStringLiteral("items")].toArray()) {
            // A key the menu does not have gives an empty object, which fails the next comparison,
            // so every item in the description has to be found.
            const QJsonObject item = byKey.value(studied[QStringLiteral("key")].toString());
            QCOMPARE(item[QStringLiteral("Entered")], QJsonValue(true));
            QCOMPARE(item[QStringLiteral("TotalSeconds")].toDouble(),
                     studied[QStringLiteral("totalSeconds")].toDouble());
            QVERIFY(item[QStringLiteral("LastDate")].isString());
        }

        QVERIFY2(run.out.contains(QStringLiteral("Learner: Learner7")), qPrintable(run.out));
        // The picture is written by default only when the run was asked for nothing, which
        // aRunAskedForNothingWritesThePicture() checks from the other side.
        QVERIFY(!QFile::exists(path(QStringLiteral("tallyboard.png")))); // a report was all it was asked for
    }

    // The host writes only where no file or a regular one stands and never onto a file the run
    // reads; it reads only regular files within their limits; it refuses an InitType it has not.
    void refusesWhatItMustNotTouch_data()
    {
        QTest::addColumn<QStringList>("arguments"); // names in the temporary folder
        QTest::addColumn<QString>("named");
        // These rows hand the host copies of the learner's file, the course and the tools, all in
        // the temporary folder, so a refusal that fails overwrites a copy and not the sample.
        const QStringList ownFiles{"--progress",  "Ann/progress.dat", "--course",
                                   "course.json", "--tools",          "tools"};
        QTest::newRow("report onto the progress file")
            << ownFiles + QStringList{"--report", "Ann/progress.dat"} << "this run reads";
        QTest::newRow("picture onto the progress file")
            << ownFiles + QStringList{"--screenshot", "Ann/progress.dat"} << "this run reads";
        QTest::newRow("report onto the course file")
            << ownFiles + QStringList{"--report", "course.json"} << "this run reads";
        QTest::newRow("report onto the skin")
            << ownFiles + QStringList{"--report", "tools/Tallyboard/tallyboard.cfg"} << "this run reads";
        QTest::newRow("report onto the script")
            << ownFiles + QStringList{"--script", "steps.txt", "--report", "steps.txt"} << "this run reads";
        // The name given is a symbolic link, so comparing the names alone would not show that both
        // lead to the same file.
        QTest::newRow("report through a link onto the progress file")
            << ownFiles + QStringList{"--report", "to-progress"} << "this run reads";
        // The skin's Gui folder and the toolbar file's folder are links to folders elsewhere.
        QTest::newRow("report onto a picture in a linked folder")
            << ownFiles + QStringList{"--report", "tools/Tallyboard/Gui/tallyboard_back.bmp"} << "this run reads";
        QTest::newRow("report onto that picture by its real path")
            << ownFiles + QStringList{"--report", "pictures/tallyboard_back.bmp"} << "this run reads";
        QTest::newRow("picture onto a double-size picture in a linked folder")
            << ownFiles + QStringList{"--screenshot", "tools/Tallyboard/Gui/unit_panel@2x.bmp"} << "this run reads";
        QTest::newRow("report onto a toolbar file in a linked folder")
            << ownFiles + QStringList{"--report", "tools/Tallyboard/texts/toolbar.txt"} << "this run reads";
        QTest::newRow("report onto a FIFO")
            << ownFiles + QStringList{"--report", "fifo"} << "not a regular file";
        QTest::newRow("picture onto a link to /dev/null")
            << ownFiles + QStringList{"--screenshot", "to-null"} << "not a regular file";
        // Opening a FIFO that has no writer blocks, so the host has to find out what it is before
        // it opens it. A host that hung here would run into the limit in runHost() and return -1,
        // not 2.
        QTest::newRow("course a FIFO") << QStringList{"--course", "fifo"} << "not a regular file";
        // This device never comes to an end, so reading it whole would not finish. The link also
        // makes the host look at what the name leads to.
        QTest::newRow("course /dev/zero through a link")
            << QStringList{"--course", "to-zero"} << "not a regular file";
        // One byte over is the smallest size that must be refused, and the message has to name
        // that size.
        QTest::newRow("course one byte past its limit")
            << QStringList{"--course", "large.json"} << QString::number(MaxCourseFileBytes + 1);
        QTest::newRow("script a FIFO") << QStringList{"--script", "fifo"} << "not a regular file";
        QTest::newRow("script /dev/zero through a link")
            << QStringList{"--script", "to-zero"} << "not a regular file";
        QTest::newRow("script one byte past its limit")
            << QStringList{"--script", "large.txt"} << QString::number(MaxScriptFileBytes + 1);
        // One value above the range and, in the next row, one below it.
        QTest::newRow("InitType 9") << QStringList{"--init-type", "9"} << "0 to 4";
        QTest::newRow("InitType -1") << QStringList{"--init-type", "-1"} << "0 to 4";
    }
    // Builds the same folder for every row, with all the files, links and special files the rows
    // name; a row differs only in its arguments. What is checked afterwards is the refusal itself
    // and that everything in the folder is still what it was.
    void refusesWhatItMustNotTouch()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        copyOfSampleTools();
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Ann")));
        QVERIFY(QFile::copy(QStringLiteral(SAMPLE_LEARNER_FILE), path(QStringLiteral("Ann/progress.dat"))));
        QVERIFY(QFile::copy(QStringLiteral(SAMPLE_COURSE_FILE), path(QStringLiteral("course.json"))));
        QVERIFY(writeText(path(QStringLiteral("steps.txt")), "hover exit\n"));
        // Spaces and, in the next file, number signs make contents of the exact length wanted; the
        // host should turn both down for their size.
        QVERIFY(writeText(path(QStringLiteral("large.json")), QByteArray(MaxCourseFileBytes + 1, ' ')));
        QVERIFY(writeText(path(QStringLiteral("large.txt")), QByteArray(MaxScriptFileBytes + 1, '#')));
        // Qt has no call that makes a FIFO, so the system's command is run; execute() returns its
        // exit code.
        QVERIFY(QProcess::execute(QStringLiteral("mkfifo"), {path(QStringLiteral("fifo"))}) == 0);
        // QFile::link() takes the existing file first and the new link's name second.
        QVERIFY(QFile::link(path(QStringLiteral("Ann/progress.dat")), path(QStringLiteral("to-progress"))));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path(QStringLiteral("to-null"))));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("to-zero"))));
        // The folder moves out of the skin and a link takes its place, so each picture can be
        // reached by two paths: through the skin and directly in "pictures".
        QVERIFY(QDir().rename(path(QStringLiteral("tools/Tallyboard/Gui")), path(QStringLiteral("pictures"))));
        QVERIFY(QFile::link(path(QStringLiteral("pictures")), path(QStringLiteral("tools/Tallyboard/Gui"))));
        QVERIFY(QDir().mkpath(path(QStringLiteral("texts"))));
        QVERIFY(QFile::rename(path(QStringLiteral("tools/Tallyboard/toolbar.txt")), path(QStringLiteral("texts/toolbar.txt"))));
        QVERIFY(QFile::link(path(QStringLiteral("texts")), path(QStringLiteral("tools/Tallyboard/texts"))));
        // The old line has to go before the new one is added below, so that the setting stands in
        // the file once.
        removeSetting(path(QStringLiteral("tools/Tallyboard/tallyboard.cfg")), QStringLiteral("toolbar"));
        QFile config(path(QStringLiteral("tools/Tallyboard/tallyboard.cfg")));
        QVERIFY(config.open(QIODevice::Append));
        // The leading line break keeps the setting on a line of its own even if the file does not
        // end with one.
        config.write("\ntoolbar=texts/toolbar.txt\n");
        // The object lives until the end of the test, so without this the new line could still be
        // in its buffer when the host reads the skin.
        config.close();
        // Takes the contents as Base64 text, so comparing two lists compares the files byte by
        // byte and a difference can be printed. The pictures are read by their real paths.
        const auto fileBytes = [this] {
            QStringList sums;
            for (const char* name : {"course.json", "steps.txt", "tools/Tallyboard/tallyboard.cfg",
                                     "pictures/tallyboard_back.bmp", "pictures/unit_panel@2x.bmp", "texts/toolbar.txt"}) {
                QFile file(path(QLatin1String(name)));
                sums << (file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toBase64())
                                                        : QString());
            }
            return sums;
        };
        // Taken after all the preparation and right before the run, so any difference later comes
        // from the host.
        const QStringList before = fileBytes();

        const Run run = runHost(arguments); // it also checks the progress file is left as it was
        // Status 2 is the refusal to run as asked. The other tests expect 1 for a tool that failed
        // to set up and 3 for script steps that failed.
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(named), qPrintable(run.err));
        QCOMPARE(fileBytes(), before);
        // Writing a temporary file and renaming it over the target would leave a regular file
        // where the FIFO or the link stood. These three checks would show that, which the message
        // and the status alone would not.
        QVERIFY(!QFileInfo(path(QStringLiteral("fifo"))).isFile());
        QVERIFY(QFileInfo(path(QStringLiteral("to-null"))).isSymLink());
        QVERIFY(!QFileInfo(QStringLiteral("/dev/null")).isFile());
    }

    // What a person sees when a run cannot do what it was asked: what failed and what to do, in
    // words, with no success line for it. An empty text expects nothing on standard error.
    void errorsSayWhatToDo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("said"); // on standard error, or standard output for a check; {dir}
                                               // is the run's folder
        QTest::addColumn<QString>("notSaid");  // on either
        // The arguments, the additions to the environment, the status, the texts that must appear
        // and the one that must not. That last text belongs to a success or to advice that would
        // be wrong for this failure.
        QTest::newRow("a report into a folder that is not there")
            << QStringList{"--report", "/nonexistent/r.json"} << QStringList{} << 2
            << QStringList{"the report was not written", "the folder /nonexistent does not exist"}
            << "Report:";
        QTest::newRow("a tools folder that is not there")
            << QStringList{"--tools", "/nonexistent/tools"} << QStringList{} << 2
            << QStringList{"the tools folder /nonexistent/tools does not exist", "Tallyboard/tallyboard.cfg"}
            << "1.L.tallyboardbk.bmp";
        QTest::newRow("a tools folder without the tool's")
            << QStringList{"--tools", "."} << QStringList{} << 2 << QStringList{"holds no Tallyboard folder"}
            << "Calls on the host";
        QTest::newRow("a broken skin") << QStringList{"--tools", "broken"} << QStringList{} << 1
                                       << QStringList{"--check-config --tools {dir}/broken"} << "picture was not written";
        // Names the tools folder beside the sample course in the source tree, whose pictures are
        // made only by the build. The advice has to lead to the built sample instead.
        QTest::newRow("the source tree's sample")
            << QStringList{"--check-config", "--tools", QFileInfo(QStringLiteral(SAMPLE_COURSE_FILE)).path() + "/tools"}
            << QStringList{} << 1
            << QStringList{"the build draws its pictures", "--check-config --tools " SAMPLE_TOOLS_DIR} << "";
        // runHost() takes DISPLAY away first and then adds this entry, so the host sees a display
        // after all. The row counts on no X server running as number 97.
        QTest::newRow("a display that names no server")
            << QStringList{} << QStringList{"DISPLAY=:97"} << 2
            << QStringList{"the display :97 (DISPLAY) cannot be opened", "env -u DISPLAY"}
            << "Reinstalling";
        QTest::newRow("a plain run without a runtime folder")
            << QStringList{"--screenshot", "p.png"} << QStringList{"XDG_RUNTIME_DIR="} << 0 << QStringList{} << "";
    }
    // Every row gets the broken skin, though only one uses it. That keeps the preparation the same
    // and the rows down to arguments and expected texts.
    void errorsSayWhatToDo()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(int, status);
        QFETCH(QStringList, said);
        QFETCH(QString, notSaid);
        const QString broken = copyOfSampleTools();
        // The copy is made as "tools" and then renamed, so the folder has the name that the row
        // and the expected advice use.
        QVERIFY(QFile::rename(broken, path(QStringLiteral("broken"))));
        removeSetting(path(QStringLiteral("broken/Tallyboard/tallyboard.cfg")), QStringLiteral("UnitFontSize"));

        const Run run = runHost(arguments, {}, environment);
        QCOMPARE(run.status, status);
        // The skin check prints its findings on standard output, as they are its result; other
        // runs complain on standard error.
        const QString shown = arguments.contains(QStringLiteral("--check-config")) ? run.out : run.err;
        // replace() changes the string it is called on, so it works on a copy. "{dir}" could not
        // be filled in by the rows, because init() makes a new folder for each of them.
        for (const QString& text : said)
            QVERIFY2(shown.contains(QString(text).replace(QLatin1String("{dir}"), m_dir->path())),
                     qPrintable(run.out + run.err));
        // A row that expects no text asks for silence on standard error, not just for the absence
        // of known words.
        if (said.isEmpty())
            QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        // Every string contains the empty one, so a row without a forbidden text has to skip this
        // check or it would fail.
        if (!notSaid.isEmpty())
            QVERIFY2(!(run.out + run.err).contains(notSaid), qPrintable(run.out + run.err));
    }

    // The host's own programs and libraries are no outputs: a copy of the host, its plug-in and the
    // contract library, laid out as installed, is asked to write its report over each.
    void theProgramsOwnFilesAreNoOutputs_data()
    {
        QTest::addColumn<QString>("target"); // in the copy
        QTest::newRow("the host") << "bin/tallyboard-host";
        QTest::newRow("the plug-in") << "bin/" INSTALLED_PLUGIN_DIR "/libtallyboard.so";
        QTest::newRow("the contract library") << "lib/" INTERFACES_SONAME;
    }
    // Does not use runHost(), which starts the built host: here the copy has to be the program
    // that runs, so that its own files are the ones it is asked to overwrite.
    void theProgramsOwnFilesAreNoOutputs()
    {
        QFETCH(QString, target);
        const QString copy = path(QStringLiteral("copy"));
        // This list and the next go together by index: the first gives the place in the copy, the
        // second the built file that goes there.
        const QStringList files{QStringLiteral("bin/tallyboard-host"), QStringLiteral("bin/" INSTALLED_PLUGIN_DIR "/libtallyboard.so"),
                                QStringLiteral("lib/" INTERFACES_SONAME)};
        const QStringList sources{QStringLiteral(HOST_EXECUTABLE), QStringLiteral(PLUGIN_FILE),
                                  QStringLiteral(INTERFACES_LIBRARY)};
        for (qsizetype i = 0; i < files.size(); ++i) {
            // cleanPath() resolves any ".." in the plug-in folder's part of the path. The target
            // below is built in the same way, so both name the file alike.
            const QString file = QDir::cleanPath(copy + u'/' + files.at(i));
            QVERIFY(QDir().mkpath(QFileInfo(file).path()));
            // QFile::copy() carries the permissions over as well, so the copied host can be
            // started.
            QVERIFY(QFile::copy(sources.at(i), file));
        }
        const QString written = QDir::cleanPath(copy + u'/' + target);
        const QByteArray before = readFile(written);
        QProcess host;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(name));
        // Puts the copy's own lib folder in the loader's search path, so that the contract library
        // can be taken from the copy and not from the build.
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), copy + QStringLiteral("/lib"));
        host.setProcessEnvironment(environment);
        host.setWorkingDirectory(m_dir->path());
        host.start(copy + QStringLiteral("/bin/tallyboard-host"), {QStringLiteral("--report"), written});
        QVERIFY(host.waitForFinished(60000));
        const QString err = QString::fromLocal8Bit(host.readAllStandardError());
        QCOMPARE(host.exitCode(), 2);
        QVERIFY2(err.contains(QLatin1String("this run reads")), qPrintable(err));
        // The message alone would not prove it: the file has to hold the same bytes as before the
        // run.
        QCOMPARE(readFile(written), before);
    }

    // Without a display and asked for nothing, the run shows itself as the picture and the summary.
    void aRunAskedForNothingWritesThePicture()
    {
        const Run run = runHost({});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(QStringLiteral("Learner: Learner7")), qPrintable(run.out));
        // With no options the picture goes into the working folder under this fixed name, at the
        // size of the tool's window.
        const QImage picture(path(QStringLiteral("tallyboard.png")));
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), QSize(640, 480));
    }

    // A spoil text that ends in ".cfg" names the file to delete; any other is a setting to take
    // out. Without the file the tool makes one call more: code 7 for the file, then the same code
    // 0 as for a missing setting.
    void failedSetUpIsReportedAndClosed_data()
    {
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<QStringList>("expected"); // each call starts with its text
        QTest::newRow("last setting missing")
            << "MinSecondsForToolComplete"
            << QStringList{"ReportError 0 Configuration Error", "RequestClose", "ReportShutdown"};
        QTest::newRow("no configuration file")
            << "tallyboard.cfg"
            << QStringList{"ReportError 7 File ", "ReportError 0 Configuration Error", "RequestClose",
                           "ReportShutdown"};
    }
    // The set-up must fail in an orderly way: the tool reports what is wrong, asks to be closed
    // and reports its shutdown, and the run ends with status 1 instead of leaving a dead window.
    void failedSetUpIsReportedAndClosed()
    {
        QFETCH(QString, spoil);
        QFETCH(QStringList, expected);
        const QString tools = copyOfSampleTools();
        const QString config = tools + QStringLiteral("/Tallyboard/tallyboard.cfg");
        if (spoil.endsWith(QLatin1String(".cfg"))) {
            QVERIFY(QFile::remove(config));
        } else {
            removeSetting(config, spoil);
        }

        const Run run = runHost({"--tools", tools, "--report", "report.json"});
        QCOMPARE(run.status, 1);
        const QJsonObject report = readJson(path(QStringLiteral("report.json")));
        QCOMPARE(report[QStringLiteral("init")], QJsonValue(false));
        const QJsonArray calls = report[QStringLiteral("calls")].toArray();
        // The number is compared first, so a call too many is caught as well; the loop alone would
        // look only at the expected ones.
        QCOMPARE(calls.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const QJsonValue call = calls[i];
            // An error report is written out with its code and text, as in "ReportError 7 File
            // ...", and the rows give the beginning of that. For the other calls the name stands
            // alone, since they carry no code.
            QString seen = call[QStringLiteral("call")].toString();
            if (seen == QLatin1String("ReportError"))
                seen += QStringLiteral(" %1 %2")
                            .arg(call[QStringLiteral("Code")].toInt())
                            .arg(call[QStringLiteral("Text")].toString());
            QVERIFY2(seen.startsWith(expected.at(i)), qPrintable(seen));
            QCOMPARE(call[QStringLiteral("ResID")].toString(), QStringLiteral("Tallyboard"));
        }
        // The host answered the close request: shut down and released, its window gone.
        QVERIFY(report[QStringLiteral("window")].isNull());
        QCOMPARE(report[QStringLiteral("hostEnabled")], QJsonValue(true));
        QVERIFY(run.out.contains(QStringLiteral("Init false")));
    }

    // The tool's own words and the host's follow the learner's language; the texts the tool sends
    // the host do not, since hosts may match them.
    void theLearnersLanguage_data()
    {
        // The texts of an item hold its name, its date and its time with tabs between them. The
        // item's name is the same in all three languages; the words for "not available", the form
        // of the date and the units of time change.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("notEntered"); // a tool's text that was never entered
        QTest::addColumn<QString>("studied");    // the end of a studied tool's text
        QTest::addColumn<QString>("unitsLine");  // the summary's heading of the units
        QTest::addColumn<QString>("spoken");     // what a screen reader says of a studied tool
        QTest::addColumn<QString>("described");  // and of its state
        QTest::newRow("English") << "C.UTF-8" << "Pronunciation: b and v\tN/A\t" << "\t00 Hr 01 Min"
                                 << "Units (> chosen, + entered):"
                                 << "Vocabulary: Places, studied 7 Dec 2026, study time 00 Hr 01 Min"
                                 << "entered, completed";
        QTest::newRow("German") << "de_DE.UTF-8" << "Pronunciation: b and v\tk. A.\t" << "\t00 h 01 min"
                                << "Einheiten (> gewählt, + begonnen):"
                                << "Vocabulary: Places, gelernt am 07.12.26, Lernzeit 00 h 01 min"
                                << "begonnen, abgeschlossen";
        QTest::newRow("Spanish") << "es_ES.UTF-8" << "Pronunciation: b and v\tN/D\t" << "\t00 h 01 min"
                                 << "Unidades (> elegida, + empezada):"
                                 << "Vocabulary: Places, estudiado el 7/12/26, tiempo de estudio 00 h 01 min"
                                 << "empezado, completado";
    }
    // Two runs in the same language: one with the sample skin, whose shown texts must be
    // translated, and one without its settings file, whose error texts must not be.
    void theLearnersLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, notEntered);
        QFETCH(QString, studied);
        QFETCH(QString, unitsLine);
        QFETCH(QString, spoken);
        QFETCH(QString, described);
        const Run run = runHost({"--report", "report.json"}, language);
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(unitsLine), qPrintable(run.out));
        QStringList texts;
        QStringList said;
        // A lambda declared with auto cannot name itself in its own body, so std::function is used
        // to let it call itself for the children.
        std::function<void(const QJsonArray&)> collect = [&](const QJsonArray& nodes) {
            for (const QJsonValue& node : nodes) {
                texts << node[QStringLiteral("text")].toString();
                // Name and description are joined into one string, so the check below finds both
                // on the same item and not each on a different one.
                said << node[QStringLiteral("accessibleName")].toString() + u'|' +
                            node[QStringLiteral("accessibleDescription")].toString();
                collect(node[QStringLiteral("children")].toArray());
            }
        };
        collect(readJson(path(QStringLiteral("report.json")))[QStringLiteral("window")][QStringLiteral("lessonTree")]
                    [QStringLiteral("nodes")]
                        .toArray());
        QVERIFY2(texts.contains(notEntered), qPrintable(texts.join(u'|')));
        // Only the end of the text is compared, so any studied item with this time will do,
        // whatever its name and date.
        QVERIFY2(std::any_of(texts.cbegin(), texts.cend(), [&](const QString& text) { return text.endsWith(studied); }),
                 qPrintable(texts.join(u'|')));
        QVERIFY2(said.contains(spoken + u'|' + described), qPrintable(said.join(u'\n')));

        const QString tools = copyOfSampleTools();
        QVERIFY(QFile::remove(tools + QStringLiteral("/Tallyboard/tallyboard.cfg")));
        // Writes report.json again, over the first run's, so what is needed from that one has to
        // be read before this line.
        const Run failed = runHost({"--tools", tools, "--report", "report.json"}, language);
        QCOMPARE(failed.status, 1);
        const QJsonArray calls = readJson(path(QStringLiteral("report.json")))[QStringLiteral("calls")].toArray();
        QVERIFY(calls.size() >= 2);
        // The same English beginnings are expected for all the rows, the German and the Spanish
        // one included.
        QVERIFY(calls[0][QStringLiteral("Text")].toString().startsWith(QLatin1String("File ")));
        QVERIFY(calls[1][QStringLiteral("Text")].toString().startsWith(QLatin1String("Configuration Error")));
    }

    // The skin check reads the skin the host would hand the tool, also for an empty tools folder.
    void theSkinCheckLooksWhereTheHostWould()
    {
        // The empty text is passed on as an argument of its own, so the option does have a value,
        // though it names no folder.
        const Run run = runHost({"--check-config", "--tools", ""});
        // The expected folder is the one beside the host program. The test counts on the build not
        // putting a tools folder there, as the message is about its absence.
        const QString expected =
            QFileInfo(QStringLiteral(HOST_EXECUTABLE)).absolutePath() + QStringLiteral("/tools does not exist");
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(expected), qPrintable(run.out + run.err));
    }

    // A bare file name, given from the learner's own folder, still names the learner.
    void aProgressFileNamedFromItsFolder()
    {
        // The file does not exist yet; as in the first row of progressFaults(), that is no error
        // and makes no call on the host.
        const Run run = runHost({"--progress", "progress.dat", "--report", "report.json"});
        QCOMPARE(run.status, 0);
        const QJsonObject report = readJson(path(QStringLiteral("report.json")));
        QCOMPARE(report[QStringLiteral("calls")].toArray().size(), 0);
        // The learner's name is that of the folder the file lies in. Here that is the temporary
        // folder, whose name changes from run to run, so the expected text is worked out and not
        // written down.
        QCOMPARE(report[QStringLiteral("window")][QStringLiteral("labels")][QStringLiteral("lblUserName")]
                       [QStringLiteral("text")]
                           .toString(),
                 QDir(path(QString())).dirName());
    }

    void progressFaults_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty: no file at all
        QTest::addColumn<QStringList>("errors");  // what each code-0 report says
        QTest::addColumn<QString>("chosenUnit");
        QTest::newRow("missing file") << QByteArray() << QStringList{} << QString();
        // The unknown key stands between two good ones, so the test can tell whether reading goes
        // on after it. The position leads to unit 1.3.
        QTest::newRow("unknown key") << progressFile(QStringLiteral("1.3.2.4"),
                                                     {{"1.1.1.1", 95}, {"9.9.9", 30}, {"1.2.1.1", 70}})
                                     << QStringList{"No menu item has the key"} << "1.3";
    }
    void progressFaults()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QStringList, errors);
        QFETCH(QString, chosenUnit);
        // The folder's name is the learner's, which the label is compared with below. It is made
        // for the missing-file row too, where only the file itself is absent.
        QVERIFY(QDir().mkpath(path(QStringLiteral("Learner9"))));
        const QString progress = path(QStringLiteral("Learner9/progress.dat"));
        if (!contents.isEmpty())
            QVERIFY(writeText(progress, contents));

        const Run run = runHost({"--progress", progress, "--report", "report.json"});
        QCOMPARE(run.status, 0);
        const QJsonObject report = readJson(path(QStringLiteral("report.json")));
        QCOMPARE(report[QStringLiteral("init")], QJsonValue(true));
        const QJsonArray calls = report[QStringLiteral("calls")].toArray();
        // One report for each expected text and none besides, so the two good records must pass
        // without a word.
        QCOMPARE(calls.size(), errors.size());
        for (qsizetype i = 0; i < errors.size(); ++i) {
            QCOMPARE(calls[i][QStringLiteral("call")].toString(), QStringLiteral("ReportError"));
            QCOMPARE(calls[i][QStringLiteral("Code")].toInt(), 0);
            QVERIFY2(calls[i][QStringLiteral("Text")].toString().contains(errors.at(i)),
                     qPrintable(calls[i][QStringLiteral("Text")].toString()));
        }
        QCOMPARE(report[QStringLiteral("window")][QStringLiteral("labels")][QStringLiteral("lblUserName")]
                       [QStringLiteral("text")]
                           .toString(),
                 QStringLiteral("Learner9"));
        QCOMPARE(topLevelKeys(report, "unitTree"), courseKeys(1));
        // With no chosen unit the expected name is empty and matches no key, so each unit has to
        // be closed and, below, the lesson tree has to be empty.
        for (const QString& unit : courseKeys(1))
            QCOMPARE(node(report, "unitTree", unit)[QStringLiteral("expanded")].toBool(), unit == chosenUnit);
        QCOMPARE(topLevelKeys(report, "lessonTree"),
                 chosenUnit.isEmpty() ? QStringList() : courseKeys(0, chosenUnit));

        QHash<QString, double> seconds;
        for (const QJsonValue& item : report[QStringLiteral("menu")].toArray())
            seconds.insert(item[QStringLiteral("ToolId")].toString(),
                           item[QStringLiteral("TotalSeconds")].toDouble());
        if (contents.isEmpty()) {
            QCOMPARE(QFileInfo(progress).size(), 0); // created empty
        } else {
            // One record before the unknown key and one after it: 95 and 70 seconds as written by
            // progressFile().
            QCOMPARE(seconds.value(QStringLiteral("1.1.1.1")), 95.0); // the records around it still count
            QCOMPARE(seconds.value(QStringLiteral("1.2.1.1")), 70.0);
        }
    }

    // The rows are the window kinds. The hover test uses them too, because the pointer has to work
    // alike in all of them.
    void clickingAUnitShowsItsLessons_data()
    {
        QTest::addColumn<int>("initType");
        QTest::newRow("0 MDI child") << 0;
        QTest::newRow("2 top-level") << 2;
        QTest::newRow("3 modal") << 3;
        QTest::newRow("4 host child") << 4;
    }
    // The script's own report step is used and not --report, so the state is taken at a known
    // point right after the click.
    void clickingAUnitShowsItsLessons()
    {
        QFETCH(int, initType);
        const Run run =
            runScript("click unit 1.1\nreport after.json\n", {"--init-type", QString::number(initType)});
        QCOMPARE(run.status, 0);
        const QJsonObject after = readJson(path(QStringLiteral("after.json")));
        QCOMPARE(after[QStringLiteral("script")].toArray().size(), 0);
        QCOMPARE(topLevelKeys(after, "lessonTree"), courseKeys(0, QStringLiteral("1.1")));
        QCOMPARE(node(after, "unitTree", "1.1")[QStringLiteral("fore")].toInt(),
                 skinColour("SelectedForeRGB"));
        QCOMPARE(node(after, "unitTree", "1.1")[QStringLiteral("back")].toInt(),
                 skinColour("SelectedBackRGB"));
        // The unit chosen at the start has to lose its background again, or two units would look
        // chosen.
        QCOMPARE(node(after, "unitTree", "1.3")[QStringLiteral("back")].toInt(), -1);
        QCOMPARE(callNames(after), QStringList());
    }

    // QtTest finds a test's rows by name, so this function only passes on to the other test's.
    void hoverHighlightsUntilThePointerLeaves_data() { clickingAUnitShowsItsLessons_data(); }
    void hoverHighlightsUntilThePointerLeaves()
    {
        QFETCH(int, initType);
        // Four pictures of one lesson: before, with the pointer on it, 400 ms later with the
        // pointer still there, and after it has left. The third shows that the highlight does not
        // wear off by itself, the fourth that it ends when the pointer goes.
        const Run run = runScript("report before.json\n"
                                  "hover lesson 1.3.2\n"
                                  "report over.json\n"
                                  "wait 400\n"
                                  "report still.json\n"
                                  "leave\n"
                                  "wait 400\n"
                                  "report left.json\n",
                                  {"--init-type", QString::number(initType)});
        QCOMPARE(run.status, 0);
        const QJsonObject before = node(readJson(path(QStringLiteral("before.json"))), "lessonTree", "1.3.2");
        QVERIFY(!before.isEmpty());
        // If the lesson had the highlight's colour from the start, the comparisons below would
        // prove nothing.
        QVERIFY(before[QStringLiteral("fore")].toInt() != skinColour("HiLiteForeRGB"));

        for (const char* name : {"over.json", "still.json"}) {
            const QJsonObject report = readJson(path(QLatin1String(name)));
            const QJsonObject over = node(report, "lessonTree", "1.3.2");
            QCOMPARE(over[QStringLiteral("fore")].toInt(), skinColour("HiLiteForeRGB"));
            QCOMPARE(over[QStringLiteral("back")].toInt(), skinColour("HiLiteBackRGB"));
            QCOMPARE(report[QStringLiteral("window")][QStringLiteral("pointer")].toInt(), 99);
        }
        const QJsonObject left = readJson(path(QStringLiteral("left.json")));
        // Compared with the first report and not with a setting, since what counts is that the
        // lesson gets back the colours it had.
        QCOMPARE(node(left, "lessonTree", "1.3.2")[QStringLiteral("fore")], before[QStringLiteral("fore")]);
        QCOMPARE(node(left, "lessonTree", "1.3.2")[QStringLiteral("back")], before[QStringLiteral("back")]);
        QCOMPARE(left[QStringLiteral("script")].toArray().size(), 0);
    }

    // The tool's own exit button and the closing of its window must end in the same two calls, so
    // both ways are tried over several window kinds.
    void closingTheToolShutsItDown_data()
    {
        QTest::addColumn<QByteArray>("step");
        QTest::addColumn<int>("initType");
        QTest::newRow("press exit, host child") << QByteArray("press exit") << 4;
        QTest::newRow("press exit, top-level") << QByteArray("press exit") << 2;
        QTest::newRow("press exit, modal") << QByteArray("press exit") << 3;
        QTest::newRow("close, MDI child") << QByteArray("close") << 0;
        QTest::newRow("close, top-level") << QByteArray("close") << 2;
    }
    void closingTheToolShutsItDown()
    {
        QFETCH(QByteArray, step);
        QFETCH(int, initType);
        // The first report keeps the window's place and size while it exists; by the second one
        // the window is gone.
        const Run run = runScript("report before.json\n" + step + "\nreport after.json\n",
                                  {"--init-type", QString::number(initType)});
        QCOMPARE(run.status, 0);
        const QJsonObject before =
            readJson(path(QStringLiteral("before.json")))[QStringLiteral("window")].toObject();
        const QJsonObject after = readJson(path(QStringLiteral("after.json")));
        QCOMPARE(after[QStringLiteral("script")].toArray().size(), 0);
        // The order matters: the tool asks the host to close it, and only the host's answer brings
        // the shutdown. This check also makes sure that there is a second call to read below.
        QCOMPARE(callNames(after), (QStringList{"RequestClose", "ReportShutdown"}));
        const QJsonObject shutdown = after[QStringLiteral("calls")][1].toObject();
        QCOMPARE(shutdown[QStringLiteral("ResID")].toString(), QStringLiteral("Tallyboard"));
        // The shutdown call writes its edges with a capital and the window's description without
        // one, so "Left" is compared with "left".
        for (const char* edge : {"Left", "Top", "Width", "Height"})
            QCOMPARE(shutdown[QLatin1String(edge)].toDouble(),
                     before[QString::fromLatin1(edge).toLower()].toDouble());
        QVERIFY(after[QStringLiteral("window")].isNull());
        // For the modal row this shows the host window in use again; sampleInstallation() finds it
        // disabled while the modal tool is up.
        QCOMPARE(after[QStringLiteral("hostEnabled")], QJsonValue(true));
    }

    // The reload step reads the learner's file again through IResTalk2; the unit the learner
    // chose stays chosen.
    void reloadStepKeepsTheChosenUnit()
    {
        // Unit 1.2 is not the one the sample learner's position opens, so a reload that went back
        // to the position would be noticed.
        const Run run = runScript("click unit 1.2\nreload\nreport after.json\n", {"--init-type", "2"});
        QCOMPARE(run.status, 0);
        const QJsonObject after = readJson(path(QStringLiteral("after.json")));
        QCOMPARE(after[QStringLiteral("script")].toArray().size(), 0);
        const QJsonArray lessons = after[QStringLiteral("window")][QStringLiteral("lessonTree")][QStringLiteral("nodes")].toArray();
        // Without lessons the loop below would have nothing to check and the test would pass.
        QVERIFY(!lessons.isEmpty());
        for (const QJsonValue lesson : lessons)
            QVERIFY2(lesson[QStringLiteral("key")].toString().startsWith(QLatin1String("1.2.")),
                     qPrintable(lesson[QStringLiteral("key")].toString()));
    }

    // With --keyboard the keys go to the control with the focus, as a learner's do: the unit tree
    // first, then round the window with Tab; Enter chooses, and presses the exit button.
    void keysStepsWithTheKeyboardOn()
    {
        // Home goes to the first unit and Return chooses it, so its lessons must be listed when
        // the first Tab has moved the focus to the lesson tree. The second Tab reaches the exit
        // button, where Return acts as a press. The short wait comes between that press and the
        // last report.
        const Run run = runScript("press key Home\npress key Return\npress key Tab\nreport lessons.json\n"
                                  "press key Tab\nreport exit.json\npress key Return\nwait 50\nreport end.json\n",
                                  {"--keyboard", "--init-type", "2"});
        QCOMPARE(run.status, 0);
        const QJsonObject lessons = readJson(path(QStringLiteral("lessons.json")))[QStringLiteral("window")].toObject();
        QCOMPARE(lessons[QStringLiteral("focus")].toString(), QStringLiteral("SSLessonTree"));
        const QJsonArray nodes = lessons[QStringLiteral("lessonTree")][QStringLiteral("nodes")].toArray();
        QVERIFY(!nodes.isEmpty());
        QVERIFY2(nodes[0][QStringLiteral("key")].toString().startsWith(QLatin1String("1.1.")),
                 qPrintable(nodes[0][QStringLiteral("key")].toString()));
        QCOMPARE(readJson(path(QStringLiteral("exit.json")))[QStringLiteral("window")][QStringLiteral("focus")].toString(),
                 QStringLiteral("roseExit"));
        QVERIFY(callNames(readJson(path(QStringLiteral("end.json")))).contains(QStringLiteral("RequestClose")));
    }

    void failingStepIsRecordedAndTheScriptGoesOn()
    {
        const Run run = runScript("# the unit tree has no such node\n"
                                  "click unit 9.9\n"
                                  "message position 1500 750\n"
                                  "move 300 \n"
                                  "report after.json\n",
                                  {"--init-type", "2"});
        QCOMPARE(run.status, 3); // the run's own status for failed steps
        const QJsonObject after = readJson(path(QStringLiteral("after.json")));
        const QJsonArray failures = after[QStringLiteral("script")].toArray();
        // One entry means that the three steps after the click succeeded; the edges below show
        // what they did.
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures[0][QStringLiteral("line")].toInt(), 2);
        QVERIFY2(failures[0][QStringLiteral("error")].toString().contains(QStringLiteral("\"9.9\"")),
                 qPrintable(failures[0][QStringLiteral("error")].toString()));
        // The steps after it ran: the position message, then a move of the left edge alone.
        QCOMPARE(after[QStringLiteral("window")][QStringLiteral("left")].toDouble(), 300.0);
        QCOMPARE(after[QStringLiteral("window")][QStringLiteral("top")].toDouble(), 750.0);
        QVERIFY(run.err.contains(QStringLiteral("line 2")));
    }

    void badScriptStopsBeforeItRuns_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<int>("line");
        QTest::newRow("unknown step") << QByteArray("# a comment\n\nhover unit 1.1\njump 3\n") << 4;
        QTest::newRow("unknown object") << QByteArray("click button 1\n") << 1;
        // The first line is a good step. If steps ran as they were read, it would leave a.json
        // behind, which the test looks for.
        QTest::newRow("wait without a number") << QByteArray("report a.json\nwait soon\n") << 2;
        // Waits are given in milliseconds: ten minutes are 600000, and this is one more.
        QTest::newRow("wait past ten minutes") << QByteArray("wait 600001\n") << 1;
        QTest::newRow("point missing its top") << QByteArray("hover window 10\n") << 1;
        QTest::newRow("no such key") << QByteArray("key unit NoSuchKey\n") << 1;
        QTest::newRow("move without edges") << QByteArray("show\nmove\n") << 2;
        QTest::newRow("argument too many") << QByteArray("leave now\n") << 1;
    }
    void badScriptStopsBeforeItRuns()
    {
        QFETCH(QByteArray, script);
        QFETCH(int, line);
        const Run run = runScript(script, {"--report", "report.json"});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(QStringLiteral("line %1:").arg(line)), qPrintable(run.err));
        // Neither the report asked for on the command line nor the one from a good first step may
        // exist, as the whole script is read before anything runs.
        QVERIFY(!QFile::exists(path(QStringLiteral("report.json"))));
        QVERIFY(!QFile::exists(path(QStringLiteral("a.json"))));
    }

    // A starter skin: every setting under a comment, plain pictures of the sizes they are drawn
    // at, no double-size ones; the check passes it without a warning; a second one is refused.
    void aNewSkinChecksWithoutAWarning()
    {
        const QString folder = path(QStringLiteral("starter"));
        const Run made = runHost({"--new-skin", folder});
        QCOMPARE(made.status, 0);
        QVERIFY2(made.out.contains(QStringLiteral("--check-config --tools ")), qPrintable(made.out));
        const Run checked = runHost({"--check-config", "--tools", folder});
        QCOMPARE(checked.status, 0);
        // The whole output is compared, so a single warning beside this line fails the test.
        QCOMPARE(checked.out.trimmed(), QStringLiteral("OK: the tool starts with this skin"));

        const QString skin = folder + QStringLiteral("/Tallyboard/");
        const QStringList lines = QString::fromUtf8(readFile(skin + QStringLiteral("tallyboard.cfg"))).split(u'\n');
        // The names come from the tool's own list, so a setting added there is expected in the
        // starter skin without a change here.
        for (const QString& name : tallyboard::skinSettingNames()) {
            // With a regular expression indexOf() looks for a line that matches as a whole, so a
            // setting's name inside a comment does not count.
            const qsizetype at = lines.indexOf(QRegularExpression(QStringLiteral("%1=.*").arg(QRegularExpression::escape(name))));
            // The index is tested first: it is -1 when the setting is missing, and below 2 there
            // are not two lines above it to look at.
            QVERIFY2(at >= 2 && lines.at(at - 1).startsWith(QLatin1String("# ")) && lines.at(at - 2).startsWith(QLatin1String("# ")),
                     qPrintable(name));
        }
        const QHash<QString, QSize> sizes{{"1.L.tallyboardbk.bmp", {640, 480}}, {"tallyboard_back.bmp", {640, 480}},
                                          {"unit_panel.bmp", {200, 350}}, {"lesson_panel.bmp", {380, 350}}};
        for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
            QCOMPARE(QImage(skin + QStringLiteral("Gui/") + it.key()).size(), it.value());
        QCOMPARE(QDir(skin + QStringLiteral("Gui")).entryList({"*@2x*"}, QDir::Files), QStringList());

        // The folder now holds a skin that an author may have worked on, so a second call must end
        // with status 2 and not write over it.
        const Run again = runHost({"--new-skin", folder});
        QCOMPARE(again.status, 2);
        QVERIFY2(again.err.contains(QStringLiteral("is there already")), qPrintable(again.err));
    }

    // --watch: an author's save is taken up (a new colour shows), and a skin that does not read
    // keeps the last good look with the check's findings in the status bar.
    void watchingTheSkinFollowsAnAuthorsEdits()
    {
        const QString tools = copyOfSampleTools();
        const QString config = tools + QStringLiteral("/Tallyboard/tallyboard.cfg");
        // Each "wait skin" step holds the script until the host has dealt with a change to the
        // skin. The report after it tells the test, by appearing, that it may look and make the
        // next edit.
        QVERIFY(writeText(path(QStringLiteral("edits.txt")),
                          "report before.json\nwait skin\nreport after.json\nwait skin\nreport broken.json\n"));
        // runHost() would block until the host had ended, but the edits have to be made while it
        // runs, so the process is started here.
        QProcess host;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        host.setProcessEnvironment(environment);
        host.setWorkingDirectory(m_dir->path());
        host.start(QStringLiteral(HOST_EXECUTABLE), {"--watch", "--tools", tools, "--script", "edits.txt"});
        QVERIFY(host.waitForStarted());
        // A failed check returns at once, and the host could still be waiting for an edit. The
        // guard ends it on every way out; after a normal end it has nothing left to do.
        const auto stop = qScopeGuard([&host] {
            host.kill();
            host.waitForFinished();
        });
        const auto unitFore = [this](const char* report) {
            return readJson(path(QLatin1String(report)))[QStringLiteral("window")][QStringLiteral("unitTree")]
                [QStringLiteral("nodes")][0][QStringLiteral("fore")].toInt();
        };
        // The first report shows that the script has begun. An edit made sooner could be taken for
        // the skin the host starts with.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path(QStringLiteral("before.json"))), 30000);

        QString text = QString::fromUtf8(readFile(config));
        // replace() does nothing when the text is not there, so a changed sample colour is caught
        // here and not by a long wait below.
        QVERIFY(text.contains(QStringLiteral("UnitForeRGB=RGB(40,56,64)")));
        text.replace(QStringLiteral("UnitForeRGB=RGB(40,56,64)"), QStringLiteral("UnitForeRGB=RGB(1,2,3)"));
        QVERIFY(writeText(config, text.toUtf8()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path(QStringLiteral("after.json"))), 30000);
        QCOMPARE(unitFore("after.json"), 1 + 2 * 256 + 3 * 65536);

        // Works on the text that already has the new colour, so the second save differs from the
        // first in the font size alone.
        text.replace(QStringLiteral("UnitFontSize=10"), QStringLiteral("UnitFontSize=huge"));
        QVERIFY(writeText(config, text.toUtf8()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path(QStringLiteral("broken.json"))), 30000);
        // Still the colour of the first edit, 197121: the unreadable skin changed nothing on the
        // window.
        QCOMPARE(unitFore("broken.json"), 1 + 2 * 256 + 3 * 65536);
        const QString status = readJson(path(QStringLiteral("broken.json")))[QStringLiteral("hostWindow")][QStringLiteral("status")].toString();
        QVERIFY2(status.contains(QStringLiteral("UnitFontSize = \"huge\" is not a font size")), qPrintable(status));
        // The state is looked at first because waitForFinished() returns false for a process that
        // has already ended, which may well be so by now.
        QVERIFY2(host.state() == QProcess::NotRunning || host.waitForFinished(30000), qPrintable(host.readAllStandardError()));
        // A skin that does not read while it is watched is the author's to correct, so the run
        // still ends with 0.
        QCOMPARE(host.exitCode(), 0);
    }

    // In this process: the Tools menu's action, off while the tool runs, launches it again.
    void toolsMenuLaunchesTheToolAgain()
    {
        addPluginFolders();
        HostOptions options = sampleOptions();
        options.initType = 4;
        // The texts and the streams on them are declared before the session, which is handed the
        // streams, so they are destroyed only after it.
        QString outText;
        QString errText;
        QTextStream out(&outText);
        QTextStream err(&errText);
        HostSession session(options, {}, RunMode{true, false}, out, err);
        // Large enough to hold the tool's 640 by 480 points as a child window, so that the exit
        // button can be clicked.
        session.window().resize(1000, 900);
        session.window().show();
        QAction* launch = session.window().launchAction();
        QVERIFY(launch->isEnabled());

        // The second round shows that closing the tool leaves nothing behind that would keep it
        // from starting again.
        for (int round = 1; round <= 2; ++round) {
            launch->trigger();
            QVERIFY(!launch->isEnabled());
            QWidget* window = findToolWindow();
            QVERIFY(window && window->isVisible());
            // InitType 4 makes the tool a child of the host window.
            QCOMPARE(window->parentWidget(), &session.window());
            auto* exit = exitButtonOf(window);
            QVERIFY(exit);
            QTest::mouseClick(exit, Qt::LeftButton, {}, exit->rect().center());
            QCoreApplication::processEvents(); // the manager answers the close request
            QVERIFY(!findToolWindow());
            QVERIFY(launch->isEnabled());
            // The manager keeps the calls of all rounds. Each round adds RequestClose and
            // ReportShutdown, which makes 2 after the first and 4 after the second.
            QCOMPARE(session.manager().calls().size(), 2 * round);
            QCOMPARE(session.manager().calls().last().call, QStringLiteral("ReportShutdown"));
        }
        // The panel lists every call the tool made.
        QStringList listed;
        for (int i = 0; i < session.window().callList()->count(); ++i)
            listed << session.window().callList()->item(i)->text();
        // One line for each round; the same goes for the shutdown line below.
        QCOMPARE(listed.filter(QStringLiteral("RequestClose Tallyboard")).size(), 2);
        QCOMPARE(listed.filter(QStringLiteral("ReportShutdown Tallyboard")).size(), 2);
    }

    // Runs the host on the real X11 platform, under Xvfb (which make test installs), with a screen
    // of the given size; false when it did not end with 0.
    bool runOnXvfb(const QStringList& arguments, const QString& screen = QStringLiteral("1280x1024"))
    {
        // Declared among the slots, but not a test: QtTest runs only slots that take no arguments
        // and return nothing. False can also mean that xvfb-run is missing, so the tests look for
        // it first and skip.
        const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (xvfbRun.isEmpty())
            return false;
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without these two variables the host is left with the DISPLAY that xvfb-run sets, and so
        // with the X11 platform.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        run.setProcessEnvironment(environment);
        run.setWorkingDirectory(m_dir->path());
        // -a picks a free display number, so runs side by side do not collide, and -s passes the
        // next argument to the server, such as "-screen 0 1280x1024x24" with 24 bits of colour.
        // The exit status is that of the command xvfb-run starts.
        run.start(xvfbRun, QStringList{QStringLiteral("-a"), QStringLiteral("-s"),
                                       QStringLiteral("-screen 0 %1x24").arg(screen),
                                       QStringLiteral(HOST_EXECUTABLE)} +
                               arguments);
        return run.waitForFinished(90000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    }

    void runsOnARealDisplay()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
            QSKIP("Xvfb is not installed");
        QVERIFY(runOnXvfb({QStringLiteral("--screenshot"), QStringLiteral("x11.png"),
                           QStringLiteral("--report"), QStringLiteral("report.json")}));
        QCOMPARE(readJson(path(QStringLiteral("report.json"))).value(QLatin1String("init")).toBool(), true);

        const QImage picture(path(QStringLiteral("x11.png")));
        QCOMPARE(picture.size(), QSize(640, 480));
        // Looks at every seventh pixel both ways, 92 by 69 or 6348 of them. A window that stayed
        // blank would give one colour or a few, while the skin's pictures and texts give many.
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); y += 7)
            for (int x = 0; x < picture.width(); x += 7)
                colours.insert(picture.pixel(x, y));
        QVERIFY2(colours.size() > 50, "the window drew next to nothing");
    }

    // On a real screen the host window takes the available area, and the tool, which centres
    // itself on the screen, lies wholly where the host shows it: an MDI child inside the MDI area,
    // every other kind inside the host window's client area.
    void theToolLiesWhereTheHostShowsIt_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("initType");
        // Two screens by five window kinds make ten rows. addRow() builds each name from both
        // values, so a failure tells which pair it was.
        for (const char* screen : {"1280x1024", "1024x768"})
            for (int initType = 0; initType <= 4; ++initType)
                QTest::addRow("%s, InitType %d", screen, initType) << QString::fromLatin1(screen) << initType;
    }
    void theToolLiesWhereTheHostShowsIt()
    {
        QFETCH(QString, screen);
        QFETCH(int, initType);
        if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
            QSKIP("Xvfb is not installed");
        QVERIFY(runOnXvfb({QStringLiteral("--init-type"), QString::number(initType),
                           QStringLiteral("--report"), QStringLiteral("report.json")},
                          screen));
        const QJsonObject report = readJson(path(QStringLiteral("report.json")));
        // An entry missing from the report gives a rectangle of size 0, which the size check below
        // turns into a failure.
        const auto rectOf = [](const QJsonValue& value) {
            return QRect(value[QLatin1String("x")].toInt(), value[QLatin1String("y")].toInt(),
                         value[QLatin1String("width")].toInt(), value[QLatin1String("height")].toInt());
        };
        const QRect tool = rectOf(report[QLatin1String("window")][QLatin1String("onScreen")]);
        const QJsonValue host = report[QLatin1String("hostWindow")];
        const QRect shown = rectOf(host[QLatin1String(initType == 0 ? "central" : "client")]);
        // Checked before the position, so a tool that was shrunk to fit inside the host does not
        // pass.
        QCOMPARE(tool.size(), QSize(640, 480));
        QVERIFY2(shown.contains(tool),
                 qPrintable(QStringLiteral("the tool at %1,%2 %3x%4 is not inside %5,%6 %7x%8")
                                .arg(tool.x())
                                .arg(tool.y())
                                .arg(tool.width())
                                .arg(tool.height())
                                .arg(shown.x())
                                .arg(shown.y())
                                .arg(shown.width())
                                .arg(shown.height())));
    }

    void helpListsEveryOption()
    {
        const Run run = runHost({"--help"});
        QCOMPARE(run.status, 0);
        // The option is also the message of the check, so a failure names the one that the help
        // leaves out.
        for (const char* option :
             {"--course", "--progress", "--tools", "--init-type", "--no-parent", "--use-main-resources",
              "--screenshot", "--report", "--script", "--check-config"})
            QVERIFY2(run.out.contains(QLatin1String(option)), option);
        QVERIFY(!QFile::exists(path(QStringLiteral("tallyboard.png")))); // nothing ran
    }
};

// Makes the application object that toolsMenuLaunchesTheToolAgain() needs for its widgets, then
// runs the slots. The class with Q_OBJECT stands in a source file and not in a header, so its
// generated code has to be included below.
QTEST_MAIN(TestHostApp)
#include "tst_hostapp.moc"
