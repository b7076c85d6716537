// The programs' outputs when their writes fail: on a full file system of the test's own (a small
// tmpfs), a write leaves the file it would have replaced as it was and no temporary file beside it,
// exits with an error and says why; so does a summary that cannot be written; and a program ended in
// the middle of a write leaves no temporary file either.
#include "TestFiles.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The status stays -1 for a program that did not finish in time, could not start or was ended by a
// signal. The tests expect 2 or 3, so such a run can't pass for the failure they look for.
struct Run {
    int status = -1;
    QString err;
};

// Runs the program in the folder to its end and hands back its exit code and standard error.
// Relative names in the arguments, such as description.json, therefore resolve in that folder.
// When output is given, standard output goes to that file; otherwise QProcess collects it and it
// is dropped.
Run run(const QString& program, const QStringList& arguments, const QString& folder, const QString& output = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program must behave the same on a desktop and in CI, so it does not inherit a display or
    // a platform choice from the session that runs the tests.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    process.start(program, arguments);
    Run result;
    // False also when the program did not start. The second wait lets a killed process end before
    // QProcess is destroyed, and the untouched result carries -1 and no message.
    if (!process.waitForFinished(90000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // The exit code has a meaning only after a normal exit.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// A file that cannot be opened reads as empty. The old files are not empty, so a target that a
// failed write removed still differs from what it held before.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test calls init before every test and every data row. Only aWriteThatFailsLeavesTheOldFile
// needs the mounted disk; the other three tests work in m_dir or on a device and run even where
// mounting is refused.
class TestOutputs : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_full; // the mount point
    // Guards the filling in init, the skip in the write test and the unmounting at the end.
    bool m_mounted = false;

    QString full(const QString& name) const { return m_full + u'/' + name; }
    QString outside(const QString& name) const { return m_dir.filePath(name); }

    // Hidden and system entries count too, since a temporary file may have a dot name. The
    // iterator promises no order, so the names are sorted to let two lists be compared.
    QStringList filesOnTheDisk() const
    {
        QStringList names;
        QDirIterator it(m_full, QDir::Files | QDir::Hidden | QDir::System);
        while (it.hasNext())
            names << QFileInfo(it.next()).fileName();
        names.sort();
        return names;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_full = m_dir.filePath(QStringLiteral("full"));
        QVERIFY(QDir().mkpath(m_full));
        // Mounting needs root; when it fails the test case goes on with m_mounted false. The
        // inputs below are written outside the mount, so filling the disk never touches them.
        m_mounted =
            QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=256k", "tmpfs", m_full}) == 0;
        QVERIFY(tallyboard::testing::writeFile(
            outside(QStringLiteral("description.json")),
            R"({"position": "1.2.1", "items": [{"key": "1.1.1.1", "lastDate": "2026-11-02T18:30:00", "totalSeconds": 95}]})"));
        QVERIFY(tallyboard::testing::writeFile(outside(QStringLiteral("report.txt")), "report steps/steps-report.json\n"));
        QVERIFY(tallyboard::testing::writeFile(outside(QStringLiteral("screenshot.txt")), "screenshot steps/steps-picture.png\n"));
    }
    void cleanupTestCase()
    {
        // Must come before m_dir is destroyed, because a folder that is still a mount point cannot
        // be removed.
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_full});
    }

    // Each writer's old file on the disk, then the disk filled to its last byte.
    void init()
    {
        // Without the mount, m_full is an ordinary folder, and the loop below would fill the
        // machine's own disk.
        if (!m_mounted)
            return;
        // The filler of the previous row goes as well, which makes room for the old files again.
        for (const QString& name : QDir(m_full).entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(full(name));
        QVERIFY(QFile::copy(QStringLiteral(SAMPLE_LEARNER_FILE), full(QStringLiteral("progress.dat"))));
        for (const char* name : {"report.json", "picture.png", "steps-report.json", "steps-picture.png"})
            QVERIFY(tallyboard::testing::writeFile(full(QLatin1String(name)), QByteArray("the old ") + name));
        QFile filler(full(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // The flush matters: QFile buffers a write, and the lack of space shows only when the
        // bytes reach the file system. At 256 KiB the loop ends within 64 blocks of 4096 bytes.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
    }

    void aWriteThatFailsLeavesTheOldFile_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments"); // "{full}" is the full disk
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("status");
        // A write asked for on the command line ends with status 2, one made by a script step with
        // 3.
        const QString host = QStringLiteral(HOST_EXECUTABLE);
        QTest::newRow("make") << QStringLiteral(PROGRESS_TOOL)
                              << QStringList{"make", "description.json", "{full}/progress.dat"} << "progress.dat" << 2;
        QTest::newRow("--report") << host << QStringList{"--report", "{full}/report.json"} << "report.json" << 2;
        QTest::newRow("--screenshot") << host << QStringList{"--screenshot", "{full}/picture.png"} << "picture.png"
                                      << 2;
        QTest::newRow("a script's report") << host << QStringList{"--script", "report.txt"} << "steps-report.json"
                                           << 3;
        QTest::newRow("a script's screenshot")
            << host << QStringList{"--script", "screenshot.txt"} << "steps-picture.png" << 3;
    }
    void aWriteThatFailsLeavesTheOldFile()
    {
        if (!m_mounted)
            QSKIP("a tmpfs cannot be mounted here (the tests run as root in CI)");
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, target);
        QFETCH(int, status);
        // The scripts write into steps/, a link to the full disk.
        QFile::remove(outside(QStringLiteral("steps")));
        // Made anew for each row, as linking fails when the name exists. Through it
        // steps/steps-report.json is the file of that name on the full disk, which is the row's
        // target.
        QVERIFY(QFile::link(m_full, outside(QStringLiteral("steps"))));
        for (QString& argument : arguments)
            argument.replace(QLatin1String("{full}"), m_full);
        const QByteArray before = contents(full(target));
        // Taken after init, so the list holds the filler and all the old files.
        const QStringList filesBefore = filesOnTheDisk();

        const Run result = run(program, arguments, m_dir.path());
        QCOMPARE(result.status, status);
        QVERIFY2(result.err.contains(QLatin1String("No space left on device")), qPrintable(result.err));
        QCOMPARE(contents(full(target)), before);
        QCOMPARE(filesOnTheDisk(), filesBefore); // no temporary file left
    }

    void aProgramEndedInTheMiddleOfAWrite()
    {
        // A folder of its own, empty at the start, so whatever is found in it afterwards was left
        // by the tool.
        const QString target = outside(QStringLiteral("ended/progress.dat"));
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));
        const QString mark = outside(QStringLiteral("in-the-sync"));
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SLOW_SYNC_LIBRARY));
        environment.insert(QStringLiteral("SLOW_SYNC_MARK"), mark);
        // A sanitizer build's runtime must come first; the preloaded library comes before it.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(PROGRESS_TOOL), {"make", outside(QStringLiteral("description.json")), target});
        // The mark is the sign that the tool has reached the sync; ending it earlier could miss
        // the moment when a temporary file exists.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(mark), 30000);
        tool.terminate();
        QVERIFY(tool.waitForFinished(30000));
        // QProcess reports an end by signal as a crash. The tool must still die of the SIGTERM,
        // not turn it into an ordinary exit code.
        QCOMPARE(tool.exitStatus(), QProcess::CrashExit);
        QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    }

    // A file name whose bytes are not UTF-8 would come back from Qt as another name: it is refused,
    // and nothing is written under any name.
    void aNameThatIsNotUtf8_data()
    {
        QTest::addColumn<QString>("command"); // for sh, with printf's escapes for the name
        // The shell makes the bytes, since a QString argument could not carry them. Octal 377 is
        // 0xFF, which UTF-8 never uses; 351 is 0xE9, which would need continuation bytes where an
        // r follows. After sh -c the first extra argument is $0, the host, and the next is $1, the
        // progress tool.
        QTest::newRow("a report") << QStringLiteral("\"$0\" --report \"$(printf 'r\\377.json')\"");
        QTest::newRow("a learner's folder")
            << QStringLiteral("\"$0\" --progress \"$(printf 'Learn\\351r/progress.dat')\"");
        QTest::newRow("a progress file made")
            << QStringLiteral("\"$1\" make description.json \"$(printf 'Learn\\351r.dat')\"");
    }
    void aNameThatIsNotUtf8()
    {
        QFETCH(QString, command);
        const QString folder = outside(QStringLiteral("names"));
        // Each row starts from a folder holding only description.json, so any other file in the
        // final listing was written under some form of the refused name.
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(outside(QStringLiteral("description.json")), folder + QStringLiteral("/description.json")));
        const Run result = run(QStringLiteral("/bin/sh"),
                               {QStringLiteral("-c"), command, QStringLiteral(HOST_EXECUTABLE), QStringLiteral(PROGRESS_TOOL)},
                               folder);
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.contains(QLatin1String("is not UTF-8")), qPrintable(result.err));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("description.json")});
    }

    void aSummaryThatCannotBeWritten()
    {
        // Every write to /dev/full fails for lack of space, so this needs neither root nor the
        // small disk.
        const Run result = run(QStringLiteral(HOST_EXECUTABLE), {}, m_dir.path(), QStringLiteral("/dev/full"));
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.contains(QLatin1String("No space left on device")), qPrintable(result.err));
    }
};

QTEST_MAIN(TestOutputs)
#include "tst_outputs.moc"
