#pragma once

#include "ScriptRunner.h"
#include "SkinWatch.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QCommandLineParser;
class QTextStream;

// tallyboard-host: the reference host run on a course, a learner and a tools folder.
namespace tallyboard::host {

class HostWindow;
class MenuCollection;
class ToolManager;

struct HostOptions {
    QString courseFile;
    QString progressFile;
    QString toolsFolder;
    qint32 initType = 0;
    bool noParent = false;
    bool follow = false; // the tool follows the progress file (IResTalk2)
    bool keyboard = false; // the learner may use the tool's window with the keys (IResTalk2)
    bool watch = false;    // the skin is taken up again whenever its files change
    bool useMainResources = false;
    QString screenshotFile;
    QString reportFile;
    QString scriptFile;
    bool checkConfig = false;
};

// The sample installation: the installed one (<prefix>/share/tallyboard/sample beside the
// executable's bin folder) when it is there, otherwise the build's.
HostOptions sampleOptions();
// tallyboard-host's options and --help, with defaults as their default values.
void addHostOptions(QCommandLineParser& parser, const HostOptions& defaults);
// Throws AutomationError 5 for a value its option does not take.
HostOptions hostOptionsFrom(const QCommandLineParser& parser, const HostOptions& defaults);
// Where CreateObject looks for the plug-in: the build's folder and the installation's.
void addPluginFolders();

// How a run goes: without a display the windows are drawn offscreen; a run that ends by itself
// stops once the start-up (and the script, if any) is done, writing what was asked for.
struct RunMode {
    bool headless = false;
    bool endsByItself = false;
    bool outputClosed = false; // standard output was closed when the host started
};

// One run of the host: its window, manager and course, the Tallyboard it launches and drives as a
// host does, and the script that acts on it.
class HostSession : public QObject, public ScriptHost {
    Q_OBJECT

public:
    inline static const QString ProgId = QStringLiteral("Tallyboard.CTallyboard");
    inline static const QString ResID = QStringLiteral("Tallyboard");

    // Reads the course: throws its AutomationError.
    HostSession(const HostOptions& options, QList<ScriptStep> script, RunMode mode, QTextStream& out,
                QTextStream& err);
    ~HostSession() override;

    // Shows the host window, launches the tool, runs the event loop; returns the exit status:
    // 0, 1 when the tool did not start, 2 when an output asked for could not be written.
    int run();

    void callTool(const std::function<void(IResTalk&)>& call) override;
    void callTool2(const std::function<void(IResTalk2&)>& call) override;
    QWidget* toolWindow() const override;
    QString progressFile() const override { return m_options.progressFile; }
    QObject* menuData() const override;
    void writeReport(const QString& path) override;
    void writeScreenshot(const QString& path) override;
    void stepFailed(int line, const QString& message) override;
    std::optional<int> skinChanges() const override;

    QByteArray reportText() const;
    QString summary() const;
    HostWindow& window() const { return *m_window; }
    ToolManager& manager() const { return *m_manager; }

private:
    void placeWindow();
    void activateForTheKeys();
    void launch(bool first);
    void afterStartUp();
    void finish();
    void toolReleased();
    void startUpFailed(const QString& what, const std::exception& error);
    // --watch: the changed skin checked, its findings in the status bar, and a tool started on it
    // when it would start; otherwise the tool on screen keeps the last good look.
    void takeUpSkin();
    QStringList findFilesRead() const; // once, at the start

    HostOptions m_options;
    QStringList m_filesRead; // every file the run reads, which no output may overwrite
    RunMode m_mode;
    QTextStream& m_out;
    QTextStream& m_err;
    // Declared in this order so the tool goes first, then the menu data it held, then the window.
    std::unique_ptr<HostWindow> m_window;
    std::unique_ptr<MenuCollection> m_course;
    std::unique_ptr<ToolManager> m_manager;
    std::unique_ptr<ScriptRunner> m_runner;
    std::unique_ptr<SkinWatch> m_skinWatch;
    int m_skinChanges = 0;
    bool m_init = false;
    bool m_finished = false;
    int m_exitStatus = 0;
    QJsonArray m_stepErrors;
    QString m_screenshotWritten;
    QString m_reportWritten;
    qsizetype m_callsBeforeTool = 0; // where the calls of the tool now attached begin
};

// The program: the platform, the options, then one run. Returns the exit status; 2 for options,
// a course file or a script that cannot be used.
int hostMain(int argc, char** argv);

} // namespace tallyboard::host
