#pragma once

// A tool installation and host for tests that drive the tool through its plug-in.
#include "CourseFile.h"
#include "ErrorOf.h"
#include "HostMainWindow.h"
#include "InfoRequestor.h"
#include "Invariants.h"
#include "MenuData.h"
#include "ShownNode.h"
#include "ToolManager.h"

#include <tallyboard/AutomationError.h>
#include <tallyboard/CreateObject.h>
#include <tallyboard/IResTalk.h>

#include <QApplication>
#include <QDirIterator>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <utility>

namespace tallyboard::testing {

using namespace tallyboard::host;

inline const QString ResID = QStringLiteral("Tallyboard7");
inline const QString RequestorError = QStringLiteral("Could not create Information Requestor");

inline double twipsPerPixelX()
{
    return 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchX();
}

inline double twipsPerPixelY()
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
    // An empty folder for a learner's files.
    QString learnerFolder() const
    {
        const QString folder = m_dir.path() + QStringLiteral("/learners/Learner7");
        QDir().mkpath(folder);
        return folder;
    }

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
            if (line.section(u'=', 0, 0).trimmed().compare(name, Qt::CaseInsensitive) != 0 ||
                !line.contains(u'='))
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

inline QStringList reports(const ToolManager& manager)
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

inline QWidget* toolWindow()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == QLatin1String("frmTallyboard"))
            return widget;
    return nullptr;
}

// The object of the tool window that takes a handler by name: the choosing of units and lessons
// (the trees' clicks, keys and buttons) or the hover tracking (moves, focus and the cursor check).
inline QObject* handlerOf(const char* handler)
{
    QWidget* window = toolWindow();
    if (!window)
        return nullptr;
    for (const char* job : {"choosing", "hoverTracking"})
        if (QObject* object = window->findChild<QObject*>(QLatin1String(job), Qt::FindDirectChildrenOnly))
            for (int i = object->metaObject()->methodOffset(); i < object->metaObject()->methodCount(); ++i)
                if (object->metaObject()->method(i).name() == handler)
                    return object;
    return nullptr;
}

inline bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Whether the pointer was last taken out of every window (on Wayland, where the tests move it).
inline bool& pointerOutOfTheWindows()
{
    static bool out = true;
    return out;
}

// Moves the pointer onto a point of a widget, as a learner's hand does. QTest moves a widget's
// pointer with QCursor::setPos, which Wayland allows no client: there the move goes to the window,
// after the enter the compositor would send when the pointer comes back from outside.
inline void movePointer(QWidget* widget, QPoint at)
{
    if (!onWayland()) {
        QTest::mouseMove(widget, at);
        return;
    }
    QWidget* window = widget->window();
    const QPoint local = widget->mapTo(window, at);
    if (std::exchange(pointerOutOfTheWindows(), false)) {
        QEnterEvent enter(local, local, window->mapToGlobal(local));
        QCoreApplication::sendEvent(window->windowHandle(), &enter);
    }
    QTest::mouseMove(window->windowHandle(), local);
}

// Takes the pointer straight out of every window of the application, to a point of the screen.
inline void movePointerOutTo(QPoint global)
{
    if (!onWayland()) {
        QCursor::setPos(global);
        return;
    }
    pointerOutOfTheWindows() = true;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(window, &leave);
    }
}

template <typename T> inline T* control(const char* name)
{
    QWidget* window = toolWindow();
    return window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
}

// One of the tool's trees, and its node with a key.
inline QTreeView* tree(const char* name)
{
    return control<QTreeView>(name);
}

inline ShownNode node(const char* treeName, const QString& key)
{
    return findShownNode(tree(treeName), key);
}

// A test whose every function starts with a fresh installation, a shown host window, its manager,
// a new tool made by the plug-in and the sample course, and ends with the checks of Invariants.h:
// the window at rest, and after the tool is released nothing of it left and every progress file
// it was given unwritten.
class ToolTest : public QObject {
    Q_OBJECT

protected:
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
    // The learner's file in the installation, missing at first: the tool creates it empty.
    void start() { start(installation->learnerFolder() + QStringLiteral("/progress.dat")); }
    void start(const QString& progressFile)
    {
        watchProgressFile(progressFile);
        tool->Message(progressFile);
        tool->Message(QVariant::fromValue<QObject*>(course.get()));
    }

    // For a test that hands the tool a progress file itself.
    // The host window gets the keyboard. A Wayland compositor gives it only on a learner's click
    // there, so that platform is told, as its click would tell it.
    void activateHost()
    {
        if (onWayland()) {
            QApplication::setActiveWindow(host.get());
            QTRY_VERIFY(host->isActiveWindow());
            return;
        }
        host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host.get()));
    }
    void watchProgressFile(const QString& path)
    {
        watches.push_back(std::make_unique<ProgressFileWatch>(path));
        watchedPaths << QFileInfo(path).absoluteFilePath();
    }

private:
    std::vector<std::unique_ptr<ProgressFileWatch>> watches;
    QStringList watchedPaths;

private slots:
    void initTestCase() { QCoreApplication::addLibraryPath(QStringLiteral(TALLYBOARD_PLUGIN_DIR)); }

    void init()
    {
        installation = std::make_unique<Installation>();
        host = std::make_unique<HostMainWindow>();
        // The tool centres itself on the screen, also inside the host window: room for it on any.
        host->resize(QGuiApplication::primaryScreen()->availableSize().expandedTo(QSize(900, 700)));
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        manager = std::make_unique<ToolManager>(host.get());
        object = CreateObject(QStringLiteral("Tallyboard.CTallyboard"));
        tool = qobject_cast<IResTalk*>(object.get());
        QVERIFY(tool);
        course = readCourseFile(QStringLiteral(SAMPLE_COURSE_FILE)).items;
    }

    void cleanup()
    {
        if (const QWidget* window = toolWindow())
            verifyWindowAtRest(window);
        object.reset();
        QCoreApplication::processEvents(); // what the release posted, such as deferred deletes
        verifyNothingLeftBehind(host.get(), QStringList{installation->tools()} + watchedPaths);
        for (const auto& watch : watches)
            watch->verify();
        watches.clear();
        watchedPaths.clear();
        CInfoRequestor::setToolPathAnswer({});
        CInfoRequestor::setCreatable(true);
        manager.reset();
        host.reset();
        installation.reset();
        movePointerOutTo(QPoint(-100, -100)); // the next test starts with the pointer outside every window
        QVERIFY(!toolWindow());               // no window outlives its component
    }
};

} // namespace tallyboard::testing
