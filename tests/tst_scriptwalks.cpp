// The reference host's pointer steps act as a real pointer does: one script walks the pointer over
// the sample's trees, the window's surface and the exit button, and after every step the pointer,
// the highlighted nodes and the exit button are what a learner's hand would leave, for every
// InitType, offscreen, on a real X server (Xvfb) and on Wayland (Weston's headless back end).
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One step of the walk and what it leaves: the unit and the lesson with the hover colours (empty:
// none), the pointer's code (0 default, 99 the hand) and whether the exit button is pointed at.
struct Step {
    const char* line;
    const char* unit;
    const char* lesson;
    int pointer;
    bool exitPointedAt;
};

// The sample skin: the unit tree at 20, 90 (200 x 350) holds six units, the lesson tree at 240, 90
// (380 x 350) the chosen unit 1.3's four lessons, the exit button lies at 271, 455.
const Step Walk[] = {
    // (a) units, the space below them, the surface between the trees
    {"hover unit 1.1", "1.1", "", 99, false},
    {"hover unit 1.2", "1.2", "", 99, false},
    {"hover window 120 400", "", "", 0, false},
    {"hover window 230 200", "", "", 0, false},
    // (b) lessons, a tool, the space below the lessons, out of every window and back to the pixel
    {"hover lesson 1.3.1", "", "1.3.1", 99, false},
    {"hover lesson 1.3.2", "", "1.3.2", 99, false},
    {"hover lesson 1.3.2.1", "", "", 0, false},
    {"hover window 430 425", "", "", 0, false},
    {"hover lesson 1.3.1", "", "1.3.1", 99, false},
    {"leave\nwait 400", "", "", 99, false}, // the check ends the highlight; the pointer keeps its shape
    {"hover lesson 1.3.1", "", "1.3.1", 99, false},
    {"hover window 230 200", "", "", 0, false},
    // (c) the exit button, the surface, the button, out of the window, the button
    {"hover exit", "", "", 99, true},
    {"hover window 200 464", "", "", 0, false},
    {"hover exit", "", "", 99, true},
    {"leave", "", "", 0, false},
    {"hover exit", "", "", 99, true},
};

QJsonObject readJson(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// Every node of a tree report with its colours, by key.
void collectColours(const QJsonArray& nodes, QHash<QString, QString>& colours)
{
    for (const QJsonValue& node : nodes) {
        colours.insert(node[QLatin1String("key")].toString(),
                       QStringLiteral("%1/%2").arg(node[QLatin1String("fore")].toVariant().toString(),
                                                   node[QLatin1String("back")].toVariant().toString()));
        collectColours(node[QLatin1String("children")].toArray(), colours);
    }
}

QHash<QString, QString> coloursOf(const QJsonObject& report, const char* tree)
{
    QHash<QString, QString> colours;
    collectColours(report[QLatin1String("window")][QLatin1String(tree)][QLatin1String("nodes")].toArray(),
                   colours);
    return colours;
}

// The nodes whose colours differ from those of the report before the walk.
QString changedNodes(const QJsonObject& before, const QJsonObject& now, const char* tree)
{
    const QHash<QString, QString> was = coloursOf(before, tree);
    const QHash<QString, QString> is = coloursOf(now, tree);
    QStringList changed;
    for (auto it = is.cbegin(); it != is.cend(); ++it)
        if (was.value(it.key()) != it.value())
            changed << it.key();
    changed.sort();
    return changed.join(u',');
}

} // namespace

class TestScriptWalks : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Weston's headless back end, for the Wayland walks: its runtime folder and its process.
    QTemporaryDir m_waylandRuntime;
    QProcess m_weston;
    bool m_westonUp = false;

    void startWeston()
    {
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        if (weston.isEmpty() || !m_waylandRuntime.isValid())
            return;
        QFile::setPermissions(m_waylandRuntime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_waylandRuntime.path());
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        m_weston.setProcessEnvironment(environment);
        m_weston.setProcessChannelMode(QProcess::MergedChannels);
        m_weston.start(weston, {QStringLiteral("--backend=headless-backend.so"),
                                QStringLiteral("--socket=tallyboard"), QStringLiteral("--width=1280"),
                                QStringLiteral("--height=1024"), QStringLiteral("--idle-time=0")});
        if (!m_weston.waitForStarted())
            return;
        // Up once its socket is there.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_waylandRuntime.filePath(QStringLiteral("tallyboard"))) ||
                                     m_weston.state() != QProcess::Running,
                                 10000);
        m_westonUp = m_weston.state() == QProcess::Running;
    }

    QString path(const QString& name) const { return m_dir->filePath(name); }

    // The walk as a script: a report before it and after every step.
    QByteArray script() const
    {
        QByteArray text = "report step00.json\n";
        int number = 0;
        for (const Step& step : Walk)
            text += QByteArray(step.line) + "\nreport " +
                    QStringLiteral("step%1.json\n").arg(++number, 2, 10, QChar(u'0')).toUtf8();
        return text + "press exit\nreport end.json\n";
    }

    bool runHost(const QString& platform, int initType, QString& errors)
    {
        QFile steps(path(QStringLiteral("walk.txt")));
        if (!steps.open(QIODevice::WriteOnly) || steps.write(script()) < 0)
            return false;
        steps.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        QStringList command{QStringLiteral(HOST_EXECUTABLE), QStringLiteral("--init-type"),
                            QString::number(initType), QStringLiteral("--script"),
                            QStringLiteral("walk.txt")};
        if (platform == QLatin1String("wayland")) {
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_waylandRuntime.path());
            environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("tallyboard"));
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
            // Under the sanitizers: Wayland's client libraries keep allocations at exit that
            // LeakSanitizer cannot name; leaks are looked for on the other platforms.
            if (environment.contains(QStringLiteral("ASAN_OPTIONS")))
                environment.insert(QStringLiteral("ASAN_OPTIONS"),
                                   environment.value(QStringLiteral("ASAN_OPTIONS")) +
                                       QStringLiteral(":detect_leaks=0"));
        }
        if (platform == QLatin1String("xcb"))
            command = QStringList{QStringLiteral("xvfb-run"), QStringLiteral("-a"), QStringLiteral("-s"),
                                  QStringLiteral("-screen 0 1280x1024x24")} +
                      command;
        QProcess host;
        host.setProcessEnvironment(environment);
        host.setWorkingDirectory(m_dir->path());
        host.start(command.takeFirst(), command);
        const bool ended = host.waitForFinished(90000);
        errors = QString::fromUtf8(host.readAllStandardError());
        return ended && host.exitStatus() == QProcess::NormalExit && host.exitCode() == 0;
    }

private slots:
    void initTestCase() { startWeston(); }
    void cleanupTestCase()
    {
        m_weston.terminate();
        if (!m_weston.waitForFinished(5000))
            m_weston.kill();
    }
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void walksActAsARealPointer_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<int>("initType");
        for (const char* platform : {"offscreen", "xcb", "wayland"})
            for (int initType = 0; initType <= 4; ++initType)
                QTest::addRow("%s, InitType %d", platform, initType)
                    << QString::fromLatin1(platform) << initType;
    }
    void walksActAsARealPointer()
    {
        QFETCH(QString, platform);
        QFETCH(int, initType);
        if (platform == QLatin1String("xcb") &&
            QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
            QSKIP("Xvfb is not installed");
        if (platform == QLatin1String("wayland") && !m_westonUp)
            QSKIP("Weston could not be started (make test installs weston and qt6-wayland)");
        QString errors;
        QVERIFY2(runHost(platform, initType, errors), qPrintable(errors));

        const QJsonObject before = readJson(path(QStringLiteral("step00.json")));
        QVERIFY(before[QLatin1String("window")].isObject());
        int number = 0;
        for (const Step& step : Walk) {
            const QJsonObject report =
                readJson(path(QStringLiteral("step%1.json").arg(++number, 2, 10, QChar(u'0'))));
            const QJsonValue window = report[QLatin1String("window")];
            const QString where =
                QStringLiteral("after step %1, \"%2\"").arg(number).arg(QLatin1String(step.line));
            const auto expect = [&where](const QVariant& actual, const QVariant& expected, const char* what) {
                if (actual != expected)
                    QTest::qFail(qPrintable(QStringLiteral("%1: %2 is %3, not %4")
                                                .arg(where, QLatin1String(what), actual.toString(),
                                                     expected.toString())),
                                 __FILE__, __LINE__);
                return actual == expected;
            };
            if (!expect(report[QLatin1String("script")].toArray().size(), 0, "the number of failed steps") ||
                !expect(changedNodes(before, report, "unitTree"), QString::fromLatin1(step.unit),
                        "the highlighted unit") ||
                !expect(changedNodes(before, report, "lessonTree"), QString::fromLatin1(step.lesson),
                        "the highlighted lesson") ||
                !expect(window[QLatin1String("pointer")].toInt(), step.pointer, "the pointer") ||
                !expect(window[QLatin1String("exitButton")][QLatin1String("pointedAt")].toBool(),
                        step.exitPointedAt, "the exit button's pointed-at state"))
                return;
        }
        // The last press closes the tool as the button's click does.
        const QJsonObject end = readJson(path(QStringLiteral("end.json")));
        QVERIFY(end[QLatin1String("window")].isNull());
        QStringList calls;
        for (const QJsonValue& call : end[QLatin1String("calls")].toArray())
            calls << call[QLatin1String("call")].toString();
        QVERIFY2(calls.contains(QStringLiteral("RequestClose")), qPrintable(calls.join(u' ')));
    }
};

QTEST_GUILESS_MAIN(TestScriptWalks)
#include "tst_scriptwalks.moc"
