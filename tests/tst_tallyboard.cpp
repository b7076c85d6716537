// The tool through its plug-in, driven as the reference host drives it.
#include "AutomationError.h"
#include "CourseFile.h"
#include "CreateObject.h"
#include "HostMainWindow.h"
#include "IResTalk.h"
#include "InfoRequestor.h"
#include "MenuData.h"
#include "ToolManager.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QLabel>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

using namespace tallyboard::host;

namespace {

const QString ResID = QStringLiteral("Tallyboard7");
const QString RequestorError = QStringLiteral("Could not create Information Requestor");

double twipsPerPixelX()
{
    return 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchX();
}

double twipsPerPixelY()
{
    return 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchY();
}

// A tool installation in a temporary folder, made from the built sample skin, that a test may spoil.
class Installation {
public:
    Installation()
    {
        const QDir sample(QStringLiteral(SAMPLE_TOOLS_DIR));
        QDirIterator it(sample.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = tools() + u'/' + sample.relativeFilePath(source);
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(source, target);
        }
        CInfoRequestor::setToolsFolder(tools());
    }
    QString tools() const { return m_dir.path() + QStringLiteral("/tools"); }
    QString toolFolder() const { return tools() + QStringLiteral("/Tallyboard"); }
    QString config() const { return toolFolder() + QStringLiteral("/tallyboard.cfg"); }
    QString gui() const { return toolFolder() + QStringLiteral("/Gui"); }

    // Replaces the setting's line (every spelling of its name), or removes it when value is null.
    void setSetting(const QString& name, const QString& value)
    {
        QFile file(config());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        file.close();
        bool found = false;
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            const QString line = lines.at(i).trimmed();
            if (line.section(u'=', 0, 0).trimmed().compare(name, Qt::CaseInsensitive) != 0 || !line.contains(u'='))
                continue;
            found = true;
            if (value.isNull())
                lines.removeAt(i);
            else
                lines[i] = name + u'=' + value;
        }
        QVERIFY2(found, qPrintable(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines.join(u'\n').toUtf8());
    }

private:
    QTemporaryDir m_dir;
};

QStringList reports(const ToolManager& manager)
{
    QStringList seen;
    for (const HostCall& call : manager.calls()) {
        if (call.call == QLatin1String("ReportError"))
            seen << QStringLiteral("%1 %2").arg(call.Code).arg(call.Text);
        else
            seen << call.call;
    }
    return seen;
}

QWidget* toolWindow()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == QLatin1String("frmTallyboard"))
            return widget;
    return nullptr;
}

template <typename T> T* control(const char* name)
{
    QWidget* window = toolWindow();
    return window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
}

} // namespace

class TestTallyboard : public QObject {
    Q_OBJECT

    std::unique_ptr<Installation> installation;
    std::unique_ptr<HostMainWindow> host;
    std::unique_ptr<ToolManager> manager;
    std::unique_ptr<QObject> object;
    IResTalk* tool = nullptr;
    std::unique_ptr<MenuCollection> course;

    bool init(qint32 initType, bool withParent = true)
    {
        return tool->Init(manager.get(), ResID, false, initType, withParent ? host->winId() : 0);
    }
    void start(const QString& progressFile = QStringLiteral("/home/learners/Learner7/progress.dat"))
    {
        tool->Message(progressFile);
        tool->Message(QVariant::fromValue<QObject*>(course.get()));
    }
    int errorOf(const std::function<void()>& call)
    {
        try {
            call();
            return 0;
        } catch (const AutomationError& error) {
            return error.number();
        }
    }

private slots:
    void initTestCase() { QCoreApplication::addLibraryPath(QStringLiteral(TALLYBOARD_PLUGIN_DIR)); }

    void init()
    {
        installation = std::make_unique<Installation>();
        host = std::make_unique<HostMainWindow>();
        host->resize(900, 700);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        manager = std::make_unique<ToolManager>(host.get());
        object = CreateObject(QStringLiteral("Tallyboard.CTallyboard"));
        tool = qobject_cast<IResTalk*>(object.get());
        QVERIFY(tool);
        course = std::move(readCourseFile(QStringLiteral(SAMPLE_COURSE_FILE)).items);
    }

    void cleanup()
    {
        object.reset();
        manager.reset();
        host.reset();
        installation.reset();
        QVERIFY(!toolWindow()); // no window outlives its component
    }

    void lifeCycleForEachInitType_data()
    {
        QTest::addColumn<int>("initType");
        QTest::addColumn<QString>("attachedAs");
        QTest::newRow("0 MDI child") << 0 << "mdi";
        QTest::newRow("1 owned") << 1 << "owned";
        QTest::newRow("2 top-level") << 2 << "window";
        QTest::newRow("3 modal") << 3 << "modal";
        QTest::newRow("4 host child") << 4 << "child";
        QTest::newRow("5 as 2") << 5 << "window";
    }
    void lifeCycleForEachInitType()
    {
        QFETCH(int, initType);
        QFETCH(QString, attachedAs);

        QVERIFY(init(initType));
        QCOMPARE(reports(*manager), QStringList());
        QVERIFY(!host->isEnabled());
        QWidget* window = toolWindow();
        QVERIFY(window && !window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Main Menu"));
        if (attachedAs == QLatin1String("mdi")) {
            auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
            QVERIFY(sub && host->mdiArea()->subWindowList().contains(sub));
        } else if (attachedAs == QLatin1String("child")) {
            QCOMPARE(window->parentWidget(), host.get());
        } else {
            QVERIFY(window->isWindow());
        }
        QCOMPARE(CInfoRequestor::selectedResources().last().ResourceName, QStringLiteral("Resource") + ResID);

        bool sawModal = false;
        if (attachedAs == QLatin1String("modal")) {
            QTimer::singleShot(0, this, [&] {
                sawModal = window->isVisible() && window->isModal() && !host->isEnabled();
                tool->Hide();
            });
        }
        start();
        QCOMPARE(sawModal, attachedAs == QLatin1String("modal"));
        QCOMPARE(control<QLabel>("lblUserName")->text(), QStringLiteral("Learner7"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Tallyboard"));
        QVERIFY(host->isEnabled());
        if (attachedAs != QLatin1String("modal")) {
            QVERIFY(window->isVisible());
            QVERIFY(window->window() == (attachedAs == QLatin1String("window") || attachedAs == QLatin1String("owned")
                                             ? window
                                             : host.get()));
        }
        if (attachedAs == QLatin1String("owned"))
            QCOMPARE(window->parentWidget(), host.get());

        tool->Shutdown();
        QVERIFY(!window->isVisible());
        const HostCall shutdown = manager->calls().last();
        QCOMPARE(shutdown.call, QStringLiteral("ReportShutdown"));
        QCOMPARE(shutdown.ResID, ResID);
        // Centred on the full-screen client area, then moved down by the host's caption.
        const QRect full = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(shutdown.Left, float((full.width() / 2.0 - 320) * twipsPerPixelX()));
        QVERIFY(shutdown.Top > float((full.height() / 2.0 - 240 - 40) * twipsPerPixelY()));
        QCOMPARE(shutdown.Width, float(640 * twipsPerPixelX()));
        QCOMPARE(shutdown.Height, float(480 * twipsPerPixelY()));
    }
};

QTEST_MAIN(TestTallyboard)
#include "tst_tallyboard.moc"
