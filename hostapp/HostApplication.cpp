/*
 * Runs the tool inside a reference host, from command line to exit status. hostMain picks the
 * window system before QApplication exists, answers the options that need no tool, and hands the
 * rest to a HostSession. Its run() queues launch() for the event loop; launch() creates the tool
 * and sends it Init, the progress file, the switches and last the course, which starts it. A run
 * that ends by itself goes on through afterStartUp() to finish(), which writes report, picture and
 * summary, in that order, and settles the exit status. Calls to the tool go through callTool(),
 * which keeps it alive until they return.
 */
#include "HostApplication.h"

#include "NewSkin.h"

#include "CourseFile.h"
#include "HostWindow.h"
#include "InfoRequestor.h"
#include "JsonText.h"
#include "MenuData.h"
#include "ProcessMemory.h"
#include "SkinCheck.h"
#include "SkinFiles.h"
#include "ToolManager.h"
#include "WindowReport.h"

#include "platform/ArgumentNames.h"
#include "platform/QtNotes.h"
#include "platform/StandardStreams.h"
#include "platform/RegularFile.h"

#include <tallyboard/AutomationError.h>
#include <tallyboard/CreateObject.h>
#include <tallyboard/IResTalk.h>
#include <tallyboard/IResTalk2.h>
#include <tallyboard/Version.h>

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QMdiArea>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cerrno>

namespace tallyboard::host {

using namespace Qt::StringLiterals;

namespace {

// The names addHelpOption() and addVersionOption() register. hostMain asks for them itself,
// because it uses parse(), which neither prints nor exits.
const QString HelpOption = QStringLiteral("help");
const QString VersionOption = QStringLiteral("version");

// What failed, in words: a person has no table of the numbers.
QString describeError(const std::exception& error)
{
    // An AutomationError carries its text as a QString; any other exception has just what(), taken
    // as bytes in the local encoding.
    if (const auto* automation = dynamic_cast<const AutomationError*>(&error))
        return automation->description();
    return QString::fromLocal8Bit(error.what());
}

// A path as a shell takes it back.
QString shellQuoted(const QString& path)
{
    // A path made of these characters alone is returned bare; anything else, an empty path
    // included, goes into single quotes. A quote inside closes the string, adds an escaped quote
    // and opens it again: it's becomes 'it'\''s'.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+,:=@%-]+$"));
    if (plain.match(path).hasMatch())
        return path;
    return u'\'' + QString(path).replace(u'\'', QLatin1String("'\\''")) + u'\'';
}

// The exit statuses, as --help gives them.
constexpr int ToolDidNotStart = 1;
constexpr int BadInput = 2;
constexpr int StepsFailed = 3;

// Handles what a call caused: posted events, and those they post in turn.
void settle()
{
    // A fixed number of rounds, so that events which keep posting others cannot hold the host
    // here. It is a bound and no promise that the queue is empty afterwards.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

QString besideExecutable(const QString& relative)
{
    // The executable's folder is known once QApplication exists, so this must not run earlier.
    // cleanPath takes the ".." out textually: /opt/t/bin/../share becomes /opt/t/share.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/' + relative);
}

} // namespace

HostOptions sampleOptions()
{
    HostOptions options;
    const QString installed = besideExecutable(QStringLiteral("../share/tallyboard/sample"));
    // One file decides for all three paths, so that course, tools and learner come from the same
    // place and never half from the installation and half from the build.
    if (QFileInfo::exists(installed + QStringLiteral("/course.json"))) {
        options.courseFile = installed + QStringLiteral("/course.json");
        options.toolsFolder = installed + QStringLiteral("/tools");
        options.progressFile = installed + QStringLiteral("/learners/Learner7/progress.dat");
    } else {
        options.courseFile = QStringLiteral(TALLYBOARD_SAMPLE_COURSE);
        options.toolsFolder = QStringLiteral(TALLYBOARD_SAMPLE_TOOLS_DIR);
        options.progressFile = QStringLiteral(TALLYBOARD_SAMPLE_LEARNER);
    }
    return options;
}

void addHostOptions(QCommandLineParser& parser, const HostOptions& defaults)
{
    // The three paths go in with one arg() call, which fills all places in a single pass. With
    // chained calls a path that contains "%2" would itself be filled in.
    parser.setApplicationDescription(
        QStringLiteral("The reference host of the Tallyboard: launches the tool on a course and a learner's "
                       "progress, as the language-learning application does.\nWithout a display it runs "
                       "offscreen, writes tallyboard.png and a summary, and exits.\n\n"
                       "Without options it runs the sample installation:\n"
                       "  course    %1\n  progress  %2\n  tools     %3\n\n"
                       "Exit status: 0 when the tool started (and every script step ran), 1 when the tool "
                       "did not start, 2 for options, files or a display it cannot use, or an output it "
                       "could not write, 3 when steps of the script failed.")
            .arg(defaults.courseFile, defaults.progressFile, defaults.toolsFolder));
    // Registers --help-all beside --help, which is why hostMain tests for both.
    parser.addHelpOption();
    parser.addVersionOption();
    // An option given a default here yields it from value() when it is left out. Screenshot,
    // report and script have none, so for them an empty value means "not asked for".
    parser.addOptions({
        {QStringLiteral("course"),
         QStringLiteral("The course file (JSON) whose items are the menu data (default: the sample's)."),
         QStringLiteral("FILE"), defaults.courseFile},
        {QStringLiteral("progress"),
         QStringLiteral("The learner's progress file (default: the sample learner's)."),
         QStringLiteral("FILE"), defaults.progressFile},
        {QStringLiteral("tools"),
         QStringLiteral("The tools folder, which holds Tallyboard/tallyboard.cfg (default: the sample's)."),
         QStringLiteral("DIR"), defaults.toolsFolder},
        {QStringLiteral("init-type"),
         QStringLiteral("How the tool shows its window: 0 MDI child, 1 owned, 2 top-level, 3 modal, 4 child "
                        "of the host window (default: %1).")
             .arg(defaults.initType),
         QStringLiteral("N"), QString::number(defaults.initType)},
        {QStringLiteral("no-parent"), QStringLiteral("Init without the host window (ParentHwnd 0).")},
        {QStringLiteral("follow"),
         QStringLiteral("Have the tool follow the progress file as it changes (IResTalk2::setFollowProgressFile).")},
        {QStringLiteral("watch"),
         QStringLiteral("Take the skin up again whenever one of its files changes, its check in the status bar.")},
        {QStringLiteral("keyboard"),
         QStringLiteral("Let the learner use the tool's window with the keys (IResTalk2::setKeyboardNavigation).")},
        {QStringLiteral("use-main-resources"), QStringLiteral("Init with UseMainAppResources.")},
        {QStringLiteral("screenshot"),
         QStringLiteral("Write a picture of the tool's window, then exit (without a display: "
                        "tallyboard.png)."),
         QStringLiteral("FILE.png")},
        {QStringLiteral("report"),
         QStringLiteral("Write what the tool did and what its window shows as JSON, then exit."),
         QStringLiteral("FILE.json")},
        {QStringLiteral("script"), QStringLiteral("Run the steps in FILE on the tool's window, then exit."),
         QStringLiteral("FILE")},
        {QStringLiteral("check-config"), QStringLiteral("Check the skin in the tools folder and exit.")},
        {QStringLiteral("new-skin"),
         QStringLiteral("Write a starter skin into DIR/Tallyboard/: every setting explained, plain pictures of "
                        "the right sizes; then exit."),
         QStringLiteral("DIR")},
    });
}

HostOptions hostOptionsFrom(const QCommandLineParser& parser, const HostOptions& defaults)
{
    // Expects a parser that has already parsed the arguments. Starting from the defaults keeps the
    // value of any field that no option below sets.
    HostOptions options = defaults;
    options.courseFile = parser.value(QStringLiteral("course"));
    options.progressFile = parser.value(QStringLiteral("progress"));
    // The tool names the learner after the file's folder, which a bare file name does not give.
    if (!options.progressFile.isEmpty())
        options.progressFile = QFileInfo(options.progressFile).absoluteFilePath();
    options.toolsFolder = parser.value(QStringLiteral("tools"));
    bool ok = false;
    const QString initType = parser.value(QStringLiteral("init-type"));
    options.initType = initType.toInt(&ok);
    // toInt() returns 0 for text that is no number, and 0 is a valid type (MDI child), so the flag
    // has to be tested as well as the range. "abc" fails on the flag, "5" on the range, and the
    // message quotes what was typed.
    if (!ok || options.initType < 0 || options.initType > 4)
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("--init-type takes 0 to 4, not \"%1\"").arg(initType));
    options.noParent = parser.isSet(QStringLiteral("no-parent"));
    options.follow = parser.isSet(QStringLiteral("follow"));
    options.keyboard = parser.isSet(QStringLiteral("keyboard"));
    options.watch = parser.isSet(QStringLiteral("watch"));
    options.useMainResources = parser.isSet(QStringLiteral("use-main-resources"));
    options.screenshotFile = parser.value(QStringLiteral("screenshot"));
    options.reportFile = parser.value(QStringLiteral("report"));
    options.scriptFile = parser.value(QStringLiteral("script"));
    options.checkConfig = parser.isSet(QStringLiteral("check-config"));
    // An option left out and one given as --report= both read as an empty string; isSet() tells
    // them apart. Without this check the second would pass as "no report wanted" and the run would
    // end without the file or a word about it.
    for (const auto& [name, value] :
         {std::pair{"screenshot", &options.screenshotFile}, std::pair{"report", &options.reportFile},
          std::pair{"script", &options.scriptFile}})
        if (parser.isSet(QLatin1String(name)) && value->isEmpty())
            throw AutomationError(AutomationError::BadFileName,
                                  QStringLiteral("--%1 needs a file name").arg(QLatin1String(name)));
    return options;
}

namespace {

void requireToolsFolder(const QString& folder)
{
    // Three cases get words of their own: the path is something other than a folder, it does not
    // exist, or it is a folder without Tallyboard in it. The settings file itself is not looked
    // for here.
    const QFileInfo tools(folder);
    if (!tools.isDir())
        throw AutomationError(
            AutomationError::FileNotFound,
            (tools.exists() ? QStringLiteral("the tools folder %1 is not a folder")
                            : QStringLiteral("the tools folder %1 does not exist"))
                    .arg(folder) +
                QStringLiteral(": --tools names the folder that holds Tallyboard/tallyboard.cfg"));
    if (!QFileInfo(QDir(folder).filePath(QStringLiteral("Tallyboard"))).isDir())
        throw AutomationError(AutomationError::FileNotFound,
                              QStringLiteral("the tools folder %1 holds no Tallyboard folder: --tools names the "
                                             "folder that holds Tallyboard/tallyboard.cfg")
                                  .arg(folder));
}

// The source tree's sample skin, whose pictures only the build has.
bool isSourceSample(const QString& toolsFolder)
{
    // canonicalFilePath() resolves links and gives an empty string for a path that does not exist.
    // Hence the test for empty below: where the source tree is gone, a tools folder that is
    // missing too would otherwise compare equal to it.
    const QString sources = QFileInfo(QFileInfo(QStringLiteral(TALLYBOARD_SAMPLE_COURSE)).dir(),
                                      QStringLiteral("tools")).canonicalFilePath();
    return !sources.isEmpty() && QFileInfo(toolsFolder).canonicalFilePath() == sources;
}

} // namespace

void addPluginFolders()
{
    // The installation's plug-in, found from the executable's folder, or else the build's. Its
    // folder's parent is the library path, so CreateObject finds it before one in Qt's own folder.
    const QFileInfo installed(besideExecutable(QStringLiteral(TALLYBOARD_INSTALLED_PLUGIN_DIR)));
    // Must run before launch() calls CreateObject. An installed folder .../plugins/tallyboard adds
    // .../plugins, its parent; an installed folder of another name is added itself. addLibraryPath
    // puts the new path at the front of the list.
    if (!installed.isDir())
        QCoreApplication::addLibraryPath(QStringLiteral(TALLYBOARD_PLUGIN_DIR));
    else if (installed.fileName() == QLatin1String("tallyboard"))
        QCoreApplication::addLibraryPath(installed.absolutePath());
    else
        QCoreApplication::addLibraryPath(installed.absoluteFilePath());
}

HostSession::HostSession(const HostOptions& options, QList<ScriptStep> script, RunMode mode, QTextStream& out,
                         QTextStream& err)
    : m_options(options)
    , m_mode(mode)
    , m_out(out)
    , m_err(err)
{
    // Read before anything else is built: a faulty course throws from here, and hostMain turns
    // that into an error message and status 2 before a window has been created.
    Course course = readCourseFile(options.courseFile);
    m_course = std::move(course.items);
    m_window = std::make_unique<HostWindow>();
    m_manager = std::make_unique<ToolManager>(m_window.get());
    // Comes before findFilesRead(), which asks CInfoRequestor for this folder to list the skin's
    // files.
    CInfoRequestor::setToolsFolder(options.toolsFolder);
    m_filesRead = findFilesRead();

    connect(m_manager.get(), &ToolManager::called, m_window.get(), &HostWindow::showCall);
    connect(m_manager.get(), &ToolManager::toolReleased, this, &HostSession::toolReleased);
    // A launch asked for in the window is never the first one: it reads the course again, and it
    // does not end the run, even in a mode that ends by itself.
    connect(m_window.get(), &HostWindow::launchRequested, this, [this] { launch(false); });
    connect(m_window.get(), &HostWindow::closed, this, [] { QCoreApplication::quit(); });
    if (options.watch) {
        m_skinWatch = std::make_unique<SkinWatch>(CInfoRequestor::toolsFolder() + QStringLiteral("/Tallyboard"));
        connect(m_skinWatch.get(), &SkinWatch::changed, this, &HostSession::takeUpSkin);
    }
    if (!options.scriptFile.isEmpty()) {
        // The steps are moved in here; afterStartUp() starts them. The runner's existence is also
        // what tells afterStartUp() and summary() that a script was given.
        m_runner = std::make_unique<ScriptRunner>(std::move(script), *this);
        connect(m_runner.get(), &ScriptRunner::finished, this, &HostSession::finish);
    }
}

HostSession::~HostSession()
{
    // The runner was given this session to work on, so it goes before the manager and the tool
    // that the session reaches through it.
    m_runner.reset();
    m_manager.reset(); // releases the tool while its window and menu data are still there
}

int HostSession::run()
{
    QApplication::setQuitOnLastWindowClosed(false); // the host window's close ends the run
    placeWindow();
    // Queued so that the launch happens inside the loop: QCoreApplication::exit() has no effect
    // before exec() is running.
    QTimer::singleShot(0, this, [this] { launch(true); });
    const int loopStatus = QCoreApplication::exec();

    // The user quit (or the run ended) with the tool still there: a host shuts it down first,
    // unless a script step already did.
    const QList<HostCall>& calls = m_manager->calls();
    // Looks at the calls made since the current tool was attached. If 12 calls were recorded
    // before it, the search starts at index 12, so an earlier tool's ReportShutdown does not count
    // for this one. The min() keeps the start within the list.
    const bool shutDown =
        std::any_of(calls.begin() + std::min(m_callsBeforeTool, calls.size()), calls.end(),
                    [](const HostCall& call) { return call.call == QLatin1String("ReportShutdown"); });
    // There is no tool any more when it was closed and released during the run. A Shutdown that
    // throws is reported but leaves the exit status as it is.
    if (m_manager->tool() && !shutDown) {
        try {
            callTool([](IResTalk& tool) { tool.Shutdown(); });
        } catch (const std::exception& error) {
            m_err << "tallyboard-host: Shutdown failed: " << describeError(error) << Qt::endl;
        }
    }
    // finish() may have found a failure, so its status goes first. A run ended by closing the host
    // window never got there and returns the loop's own status, which is 0 after quit().
    return m_finished ? m_exitStatus : loopStatus;
}

void HostSession::placeWindow()
{
    if (!m_mode.headless) {
        // The whole available area, as the application it stands for takes it: as its geometry, so
        // that it holds without a window manager too, and maximized for one that frames it.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            m_window->setGeometry(screen->availableGeometry());
        m_window->showMaximized();
        activateForTheKeys();
        return;
    }
    // Offscreen the host window is made big enough that its MDI area holds the whole screen, where
    // the tool centres itself, so that every control of the tool lies where pointer steps reach.
    // Measured by laying it out before it is shown: painted at one size and then another, the
    // window's backing store was a third of the host's fresh memory at start-up.
    m_window->resize(1024, 768);
    m_window->layout()->activate();
    const QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    const QSize wanted = screen->availableGeometry().size() + QSize(40, 120);
    // The window grows by what the MDI area lacks and never shrinks. With a screen of 800 x 800,
    // wanted is 840 x 920; an MDI area of 1000 x 700 gives -160 x 220, cut to 0 x 220, and the
    // window goes from 1024 x 768 to 1024 x 988.
    const QSize missing = (wanted - m_window->mdiArea()->size()).expandedTo(QSize(0, 0));
    m_window->resize(m_window->size() + missing);
    m_window->show();
    activateForTheKeys();
    // Lets the events of showing and resizing take effect before the launch that run() queues
    // next.
    settle();
}

// A learner at the keys starts in the host window; without a window manager nobody else makes it
// the active one.
void HostSession::activateForTheKeys()
{
    if (m_options.keyboard)
        m_window->activateWindow();
}

void HostSession::launch(bool first)
{
    // Stays false until Init has returned true, so a finish() that comes after a failed creation
    // or a failed Init reports the tool as not started. Those two failures end the launch; an
    // error in a later step is recorded and the launch goes on.
    m_init = false;
    m_window->setToolRunning(true);
    try {
        if (!first)
            m_course = readCourseFile(m_options.courseFile).items; // the last tool wrote its progress on it
        // The object is owned here until attachTool() takes it. If it lacks the IResTalk
        // interface, the throw below frees it and ends in the same handler as a failed creation.
        std::unique_ptr<QObject> object = CreateObject(ProgId);
        if (!qobject_cast<IResTalk*>(object.get()))
            throw AutomationError(AutomationError::TypeMismatch, QStringLiteral("%1 is no tool").arg(ProgId));
        // Taken before the tool is attached, so that whatever it reports from then on counts as
        // its own when run() looks for its shutdown.
        m_callsBeforeTool = m_manager->calls().size();
        // The plug-in's file, which holds the tool's class, is no output of the run either.
        m_filesRead << programFiles(object->metaObject());
        m_manager->attachTool(std::move(object), ResID);
    } catch (const std::exception& error) {
        startUpFailed(QStringLiteral("The Tallyboard could not be created"), error);
        m_window->setToolRunning(false);
        // A run that ends by itself still writes its report and summary after this failure, with
        // status 1. Otherwise the host window stays open with the note.
        if (first && m_mode.endsByItself)
            QTimer::singleShot(0, this, &HostSession::finish);
        return;
    }

    // Init can fail by returning false or by throwing, and both leave this false. An exception is
    // also entered in m_stepErrors through startUpFailed(); a plain false gives just the note
    // below.
    bool ok = false;
    try {
        const WId parent = m_options.noParent ? 0 : m_window->winId();
        callTool([&](IResTalk& tool) {
            ok = tool.Init(m_manager.get(), ResID, m_options.useMainResources, m_options.initType, parent);
        });
    } catch (const std::exception& error) {
        startUpFailed(QStringLiteral("Init"), error);
    }
    m_init = ok;
    if (!ok) {
        m_window->showNote(tr("The Tallyboard did not start: Init failed"));
        // A tool that failed has asked to be closed; the manager answers that in its own time.
        if (first && m_mode.endsByItself)
            QTimer::singleShot(0, this, &HostSession::finish);
        return;
    }

    try {
        // Sent ahead of the course, since the course is what starts the tool. The tool takes the
        // learner's name from this path's folder, which is why hostOptionsFrom() makes it
        // absolute.
        callTool([&](IResTalk& tool) { tool.Message(m_options.progressFile); });
    } catch (const std::exception& error) {
        startUpFailed(QStringLiteral("Message(progress file)"), error);
    }
    // Before the collection, which starts the tool: with a modal window that message returns only
    // once the window is hidden.
    const auto turnOn = [this](bool wanted, const char* name, void (IResTalk2::*on)(bool)) {
        if (!wanted)
            return;
        try {
            // A tool without IResTalk2 is no obstacle as long as neither switch is wanted. When
            // one is, callTool2() throws, and the failure is recorded under the method's name
            // without stopping the start.
            callTool2([on](IResTalk2& tool) { (tool.*on)(true); });
        } catch (const std::exception& error) {
            startUpFailed(QLatin1String(name), error);
        }
    };
    turnOn(m_options.follow, "setFollowProgressFile", &IResTalk2::setFollowProgressFile);
    turnOn(m_options.keyboard, "setKeyboardNavigation", &IResTalk2::setKeyboardNavigation);
    // Queued before the collection: with a modal window that message returns only once it is hidden.
    if (first && m_mode.endsByItself)
        QTimer::singleShot(0, this, &HostSession::afterStartUp);
    try {
        // Passed as a plain QObject pointer: m_course goes on owning the collection, so it must
        // not be replaced while this tool still uses it.
        callTool([&](IResTalk& tool) { tool.Message(QVariant::fromValue<QObject*>(m_course.get())); });
    } catch (const std::exception& error) {
        startUpFailed(QStringLiteral("Message(course collection)"), error);
    }
    // With a modal window the message above returns late: script and finish() may have run inside
    // the window's own loop by then, and the tool may be gone. Both are tested so that the status
    // bar does not claim a tool that has ended.
    if (!m_finished && m_manager->tool())
        m_window->statusBar()->showMessage(tr("The Tallyboard is running"));
}

void HostSession::afterStartUp()
{
    // The runner's finished signal leads to finish() after the last step; without a script the
    // start-up is the whole run.
    if (m_runner)
        m_runner->start();
    else
        finish();
}

void HostSession::finish()
{
    // Failed launches, afterStartUp() and the runner all lead here. The first to complete settles
    // outputs and status; later calls change nothing.
    if (m_finished)
        return;
    // What the last call or script step posted is handled first, so that report and picture show
    // its outcome.
    settle();
    m_finished = true;
    const bool stepsFailed = std::any_of(m_stepErrors.begin(), m_stepErrors.end(), [](const QJsonValue& failure) {
        return failure[QStringLiteral("line")].toInt() > 0;
    });
    // A tool that did not start outranks failed steps. Below, an output that cannot be written
    // replaces either with BadInput.
    int status = !m_init ? ToolDidNotStart : stepsFailed ? StepsFailed : 0;
    if (!m_options.reportFile.isEmpty()) {
        try {
            writeReport(m_options.reportFile);
            m_reportWritten = QFileInfo(m_options.reportFile).absoluteFilePath();
        } catch (const std::exception& error) {
            m_err << "tallyboard-host: the report was not written: " << describeError(error) << Qt::endl;
            status = BadInput;
        }
    }
    // Without a display and asked for nothing else, the run shows itself as the picture.
    const bool askedForOutput =
        !m_options.reportFile.isEmpty() || !m_options.scriptFile.isEmpty() || !m_options.screenshotFile.isEmpty();
    // The file asked for comes first. The default picture is made in a headless run that has
    // neither report nor script: --report alone writes no tallyboard.png.
    const QString screenshot = !m_options.screenshotFile.isEmpty()  ? m_options.screenshotFile
                               : m_mode.headless && !askedForOutput ? QStringLiteral("tallyboard.png")
                                                                    : QString();
    if (!screenshot.isEmpty()) {
        try {
            writeScreenshot(screenshot);
            m_screenshotWritten = QFileInfo(screenshot).absoluteFilePath();
        } catch (const AutomationError& error) {
            // No window is what the run did, which the summary says; a file that cannot be written
            // is a failure of its own.
            const bool noWindow = error.number() == AutomationError::ObjectRequired;
            // A missing window is mentioned here if the user asked for a picture, and passed over
            // for the default one. In neither case does it change the status; a picture that could
            // not be made or written does.
            if (!noWindow || !m_options.screenshotFile.isEmpty())
                m_err << "tallyboard-host: the picture was not written: " << error.description() << Qt::endl;
            if (!noWindow)
                status = BadInput;
        }
    }
    // QTextStream says that a write failed but not why, so the reason is taken from errno.
    // Clearing it keeps an older error from being blamed, and the flush makes the write happen
    // now, before the status is read.
    errno = 0;
    m_out << summary() << Qt::flush;
    // A standard output that was closed when the program started counts as a failure whatever the
    // stream says.
    if (m_mode.outputClosed) {
        m_err << "tallyboard-host: the summary could not be written: standard output is closed" << Qt::endl;
        status = BadInput;
    } else if (m_out.status() != QTextStream::Ok) {
        const int number = errno;
        const QString why = number != 0 ? systemError(number) : QStringLiteral("the write failed");
        m_err << "tallyboard-host: the summary could not be written to standard output: " << why << Qt::endl;
        status = BadInput;
    }
    // The advice needs at least one recorded call, which shows that a tool was there and talked to
    // the host. When creation itself failed there is usually none, and checking the skin would not
    // help. The path is absolute and quoted, so the command works from another folder too.
    if (!m_init && !m_manager->calls().isEmpty())
        m_err << "tallyboard-host: the tool did not start; to see what in its skin is wrong, run\n  "
              << QCoreApplication::applicationName() << " --check-config --tools "
              << shellQuoted(QFileInfo(m_options.toolsFolder).absoluteFilePath()) << Qt::endl;
    m_exitStatus = status;
    QCoreApplication::exit(status); // also ends a modal window's loop the run may be inside
}

void HostSession::takeUpSkin()
{
    QString findings;
    QTextStream out(&findings);
    // The findings go into a string for the status bar and not to standard output, which is kept
    // for the summary. Nothing is touched before this result: a skin that fails its check leaves
    // the running tool as it is.
    const int status = checkSkin(CInfoRequestor::toolsFolder(), out);
    out.flush();
    // A change that arrives after finish() is checked and shown, but starts no new tool once the
    // outputs are written.
    if (status == 0 && !m_finished) {
        if (m_manager->tool()) {
            try {
                callTool([](IResTalk& tool) { tool.Shutdown(); });
            } catch (const std::exception& error) {
                m_err << "tallyboard-host: Shutdown failed: " << describeError(error) << Qt::endl;
            }
        }
        launch(false); // the new tool reads the skin; the old one is released
    }
    // After the start's own message, which it replaces.
    m_window->statusBar()->showMessage(findings.split(u'\n', Qt::SkipEmptyParts).join(QStringLiteral(" | ")));
    // Counted for a failed check as well, and after the relaunch: a higher number tells a reader
    // of skinChanges() that the change has been dealt with, whether the tool was replaced or kept.
    ++m_skinChanges;
}

std::optional<int> HostSession::skinChanges() const
{
    // No value means that the skin is not watched; 0 means that it is and nothing has changed yet.
    if (!m_skinWatch)
        return std::nullopt;
    return m_skinChanges;
}

void HostSession::toolReleased()
{
    // This runs as a slot, and Qt does not support exceptions that leave a slot, so they end here
    // as a line on standard error.
    try {
        m_window->setToolRunning(false);
        m_window->showNote(tr("The Tallyboard closed"));
    } catch (const std::exception& error) {
        m_err << "tallyboard-host: " << describeError(error) << Qt::endl;
    }
}

void HostSession::startUpFailed(const QString& what, const std::exception& error)
{
    // The message goes to standard error, to the window and to m_stepErrors. stepFailed() prints
    // entries with a line above 0 only, so this one is not printed twice.
    const QString message = what + QStringLiteral(": ") + describeError(error);
    m_err << "tallyboard-host: " << message << Qt::endl;
    m_window->showNote(message);
    stepFailed(0, message); // line 0: the start-up, before any script line
}

void HostSession::callTool(const std::function<void(IResTalk&)>& call)
{
    // The cast gives null both when no tool is attached and when the object lacks IResTalk, and
    // either is thrown as ObjectRequired. What the tool itself throws passes through to the
    // caller.
    auto* tool = qobject_cast<IResTalk*>(m_manager->tool());
    if (!tool)
        throw AutomationError(AutomationError::ObjectRequired,
                              QStringLiteral("No tool is attached to the host"));
    // The tool stays alive until its call returns, even if it is closed meanwhile.
    struct Hold {
        ToolManager& manager;
        explicit Hold(ToolManager& held)
            : manager(held)
        {
            manager.holdRelease();
        }
        // Runs when the call throws as well, so a hold is always ended. Holds can overlap: with a
        // modal window, the Message that brought the course is still waiting when takeUpSkin()
        // calls Shutdown.
        ~Hold() { manager.endReleaseHold(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    } hold(*m_manager);
    call(*tool);
}

void HostSession::callTool2(const std::function<void(IResTalk2&)>& call)
{
    // Goes through callTool() for its hold and its test for a missing tool. Callers can thus tell
    // the two failures apart: ObjectRequired for no tool, TypeMismatch for one without the second
    // interface.
    callTool([&](IResTalk&) {
        auto* tool = qobject_cast<IResTalk2*>(m_manager->tool());
        if (!tool)
            throw AutomationError(AutomationError::TypeMismatch, QStringLiteral("The tool has no IResTalk2"));
        call(*tool);
    });
}

QWidget* HostSession::toolWindow() const
{
    const auto* tool = qobject_cast<IResTalk2*>(m_manager->tool());
    // Null when there is no tool, when it lacks IResTalk2 or when it has no window.
    // writeScreenshot() tests for that; the report and the summary pass the pointer on as it is.
    return tool ? tool->window() : nullptr;
}

QObject* HostSession::menuData() const
{
    // Owned by the session and valid until the next relaunch, which replaces the collection.
    return m_course.get();
}

void HostSession::writeReport(const QString& path)
{
    writeOutputFile(path, reportText(), m_filesRead);
}

QStringList HostSession::findFilesRead() const
{
    // The files the run reads, handed to writeOutputFile() with each report and picture. An entry
    // is empty when its option is, as the script often is. The plug-in's file is not known yet;
    // launch() adds it once the tool has been created.
    return QStringList{m_options.progressFile, m_options.courseFile, m_options.scriptFile} +
           skinFilesRead(CInfoRequestor::toolsFolder()) + programFiles();
}

void HostSession::writeScreenshot(const QString& path)
{
    // finish() recognises a missing window by the ObjectRequired number thrown below, so that
    // number must stay distinct from the errors of making or writing the picture.
    QWidget* window = toolWindow();
    if (!window)
        throw AutomationError(AutomationError::ObjectRequired, QStringLiteral("The tool has no window"));
    // Drawn in memory: Qt's PNG writer never meets the file itself.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !window->grab().save(&buffer, "PNG"))
        throw AutomationError(AutomationError::BadFileName,
                              QStringLiteral("%1: the picture cannot be made").arg(path));
    writeOutputFile(path, png, m_filesRead);
}

void HostSession::stepFailed(int line, const QString& message)
{
    // finish() and summary() read these two keys back, so their names have to agree in all three
    // places. The list also goes into the report unchanged, under "script".
    m_stepErrors.append(QJsonObject{{QStringLiteral("line"), line}, {QStringLiteral("error"), message}});
    if (line > 0)
        m_err << "tallyboard-host: script line " << line << ": " << message << Qt::endl;
}

QByteArray HostSession::reportText() const
{
    // Measured before the report is built, so that the report's own memory does not count.
    const std::optional<qint64> resident = residentKiB();
    const qint64 heap = heapInUseKiB();
    JsonText out;
    out.beginObject();
    out.key("init"_L1);
    out.value(m_init);
    out.key("calls"_L1);
    out.beginArray();
    for (const HostCall& call : m_manager->calls())
        out.value(QJsonValue(callReport(call)));
    out.endArray();
    out.key("hostEnabled"_L1);
    out.value(m_window->isEnabled());
    out.key("window"_L1);
    out.value(windowReport(toolWindow()));
    out.key("hostWindow"_L1);
    out.value(QJsonValue(hostWindowReport(m_window.get())));
    out.key("menu"_L1);
    writeMenuReport(out, m_course.get());
    out.key("script"_L1);
    out.value(QJsonValue(m_stepErrors));
    out.key("residentKiB"_L1);
    // Where the figure cannot be had the key is still written, with null, so that a reader finds
    // the same keys in each report.
    if (resident)
        out.value(*resident);
    else
        out.null();
    out.key("heapKiB"_L1);
    out.value(heap);
    out.endObject();
    return out.bytes();
}

QString HostSession::summary() const
{
    QString out = QStringLiteral("Tallyboard host: Init %1 (InitType %2)\n")
                      .arg(m_init ? QStringLiteral("true") : QStringLiteral("false"))
                      .arg(m_options.initType);
    // One arg() call for the three paths, as a "%2" in a file name would be taken for a place to
    // fill if the calls were chained.
    out += QStringLiteral("Course: %1\nProgress: %2\nTools: %3\n")
               .arg(m_options.courseFile, m_options.progressFile, m_options.toolsFolder);
    out += describeWindow(toolWindow(), m_course.get());
    const QList<HostCall>& calls = m_manager->calls();
    out += calls.isEmpty() ? QStringLiteral("Calls on the host: none\n")
                           : QStringLiteral("Calls on the host (%1):\n").arg(calls.size());
    for (const HostCall& call : calls)
        out += QStringLiteral("  ") + describeCall(call) + u'\n';
    // With a script the count is shown even when it is 0; without one, only when the start-up had
    // failures. Those count too: one at start-up and two in the script give 3. The error text is
    // inserted last, so percent signs in it stay as they are.
    if (m_runner || !m_stepErrors.isEmpty()) {
        out += QStringLiteral("Failed steps: %1\n").arg(m_stepErrors.size());
        for (const QJsonValue& failure : m_stepErrors)
            out += QStringLiteral("  line %1: %2\n")
                       .arg(failure[QStringLiteral("line")].toInt())
                       .arg(failure[QStringLiteral("error")].toString());
    }
    // Both names are set after a successful write, so finish() has to write the files before it
    // builds this text. A file that failed is not listed.
    if (!m_reportWritten.isEmpty())
        out += QStringLiteral("Report: %1\n").arg(m_reportWritten);
    if (!m_screenshotWritten.isEmpty())
        out += QStringLiteral("Picture: %1\n").arg(m_screenshotWritten);
    return out;
}

namespace {

// The window system the run uses: none named, the offscreen platform; one display named, that one,
// with the offscreen platform behind it so that a display that cannot be reached comes to the
// host to say so (Qt alone would abort). Gives the display that was named, if any.
QString chooseWindowSystem()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return {}; // the user's choice
    const QString x11 = qEnvironmentVariable("DISPLAY");
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (x11.isEmpty() && wayland.isEmpty()) {
        // Qt reads this variable when QApplication is constructed, so the choice has to be made
        // before that.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return {};
    }
    if (!x11.isEmpty() && !wayland.isEmpty())
        return {}; // a desktop with both: Qt's own choice
    // Qt tries the platforms in the order given. DISPLAY=:0 alone sets "xcb;offscreen" and returns
    // "DISPLAY=:0"; if the run then finds itself on "offscreen", hostMain knows that the display
    // did not open.
    qputenv("QT_QPA_PLATFORM", x11.isEmpty() ? "wayland;offscreen" : "xcb;offscreen");
    // hostMain turns this off again as soon as QApplication has been constructed.
    quietPlatformNotes(true);
    return x11.isEmpty() ? QStringLiteral("WAYLAND_DISPLAY=") + wayland : QStringLiteral("DISPLAY=") + x11;
}

} // namespace

int hostMain(int argc, char** argv)
{
    const ClosedStreams closed = holdStandardStreams();
    leaveOutEmptyQtNotes();
    const QString display = chooseWindowSystem();
    QApplication app(argc, argv);
    quietPlatformNotes(false);
    // The name is empty when the user set the platform or when no display was named, so an
    // offscreen run that was meant is not taken for a failure.
    const bool displayUnreachable =
        !display.isEmpty() && QGuiApplication::platformName() == QLatin1String("offscreen");
    // Qt keeps just a pointer to an installed translator, so it is a local of hostMain and
    // outlasts the session created further down.
    QTranslator translator; // the host's own texts in the learner's language, when it has them
    if (translator.load(QLocale(), QStringLiteral("tallyboard-host"), QStringLiteral("_"),
                        QStringLiteral(":/tallyboard-host/translations")))
        QCoreApplication::installTranslator(&translator);
    QCoreApplication::setApplicationName(QStringLiteral("tallyboard-host"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALLYBOARD_VERSION_STRING));
    QTextStream out(stdout);
    QTextStream err(stderr);

    const HostOptions defaults = sampleOptions();
    QCommandLineParser parser;
    addHostOptions(parser, defaults);
    // parse() and not process(), which would print and exit on its own: this way the errors carry
    // the program's name and the status is BadInput.
    if (!parser.parse(QCoreApplication::arguments())) {
        err << "tallyboard-host: " << parser.errorText() << "\n(--help lists the options)" << Qt::endl;
        return BadInput;
    }
    if (parser.isSet(HelpOption) || parser.isSet(QStringLiteral("help-all"))) {
        out << parser.helpText() << Qt::flush;
        return 0;
    }
    if (parser.isSet(VersionOption)) {
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << Qt::endl;
        return 0;
    }
    // Looks at the raw arguments, since bytes that are not UTF-8 can no longer be recovered from
    // the converted strings. Help and version are answered before this, as they read no file
    // names.
    if (const QString bad = firstArgumentNotUtf8(argc, argv); !bad.isEmpty()) {
        err << "tallyboard-host: the argument \"" << bad
            << "\" is not UTF-8, and file names are read as UTF-8: rename the file or folder" << Qt::endl;
        return BadInput;
    }
    if (!parser.positionalArguments().isEmpty()) {
        err << "tallyboard-host: unexpected argument \"" << parser.positionalArguments().constFirst()
            << "\" (--help lists the options)" << Qt::endl;
        return BadInput;
    }
    // Answered before the display is tested and before the other options are read, since writing
    // the files needs neither a window nor a course.
    if (parser.isSet(QStringLiteral("new-skin"))) {
        const QString folder = parser.value(QStringLiteral("new-skin"));
        try {
            writeNewSkin(folder);
        } catch (const AutomationError& error) {
            err << "tallyboard-host: " << error.description() << Qt::endl;
            return BadInput;
        }
        out << "A new skin in " << QDir(folder).filePath(QStringLiteral("Tallyboard")) << "; check it with:\n  "
            << QCoreApplication::applicationName() << " --check-config --tools " << shellQuoted(folder) << Qt::endl;
        return 0;
    }
    // --check-config opens no window and goes on without the display. Help, version and --new-skin
    // have returned by now.
    if (displayUnreachable && !parser.isSet(QStringLiteral("check-config"))) {
        // For "DISPLAY=:0" this gives "DISPLAY", and section 1 onwards gives ":0", including any
        // further equals signs.
        const QString variable = display.section(u'=', 0, 0);
        err << "tallyboard-host: the display " << display.section(u'=', 1) << " (" << variable
            << ") cannot be opened.\nTo run without a display (a picture and a summary), leave it unset:\n  env -u "
            << variable << ' ' << QCoreApplication::applicationName() << " ..." << Qt::endl;
        return BadInput;
    }

    try {
        // From here on a bad option, tools folder, script or course throws, and the handlers at
        // the end turn it into one message and BadInput. Errors of the tool are caught in the
        // session and do not get that far.
        const HostOptions options = hostOptionsFrom(parser, defaults);
        // The folder the requester would hand the tool, an empty one included.
        CInfoRequestor::setToolsFolder(options.toolsFolder);
        requireToolsFolder(CInfoRequestor::toolsFolder());
        if (options.checkConfig) {
            const int status = checkSkin(CInfoRequestor::toolsFolder(), out);
            // The sources of the sample skin lack the pictures that the build draws, so a failed
            // check there gets a pointer to the folder that has them. The status stays that of the
            // check.
            if (status != 0 && isSourceSample(options.toolsFolder))
                out << "These are the sources of the sample skin: the build draws its pictures, into "
                    << TALLYBOARD_SAMPLE_TOOLS_DIR ".\nCheck that folder: " << QCoreApplication::applicationName()
                    << " --check-config --tools " << shellQuoted(QStringLiteral(TALLYBOARD_SAMPLE_TOOLS_DIR))
                    << Qt::endl;
            return status;
        }
        QList<ScriptStep> script;
        // Read before the session exists, so a script that cannot be read ends the run before the
        // tool is started.
        if (!options.scriptFile.isEmpty())
            script = readScriptFile(options.scriptFile);
        addPluginFolders();
        const QString platform = QGuiApplication::platformName();
        RunMode mode;
        mode.outputClosed = closed.output;
        mode.headless = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
        // On a desktop with none of these options the run lasts until the host window is closed.
        // With --report it ends after the start-up, and with --script after the last step.
        mode.endsByItself = mode.headless || !options.scriptFile.isEmpty() || !options.reportFile.isEmpty() ||
                            !options.screenshotFile.isEmpty();
        HostSession session(options, std::move(script), mode, out, err);
        return session.run();
    } catch (const AutomationError& error) {
        err << "tallyboard-host: " << error.description() << Qt::endl;
        return BadInput;
    } catch (const std::exception& error) {
        err << "tallyboard-host: " << error.what() << Qt::endl;
        return BadInput;
    }
}

} // namespace tallyboard::host
