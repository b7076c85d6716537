#pragma once

#include "ScriptPointer.h"

#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class IResTalk;
class IResTalk2;
class QWidget;
class QWidget;
class QWindow;

namespace tallyboard::host {

// One line of a host script.
struct ScriptStep {
    enum class Kind {
        ClickUnit,
        ClickLesson,
        HoverUnit,
        HoverLesson,
        HoverWindow,
        HoverExit,
        Leave,
        PressExit,
        Close,
        KeyUnit,
        KeyLesson,
        PressKey,
        MessageText,
        MessagePosition,
        MessageEmpty,
        MessageNumber,
        MessageCollection,
        Move,
        Show,
        Hide,
        Startup,
        Reload,
        Shutdown,
        Wait,
        WaitFor,
        WaitSkin,
        Report,
        Screenshot,
        ReplaceProgress,
        RewriteProgress,
    };

    int line = 0;
    Kind kind = Kind::Show;
    QString text;          // a node key, a message's text or a file name
    QList<double> numbers; // a point, a position, Move's arguments or milliseconds
    QKeyCombination key;
};

// Reads a script: one step a line, blank lines and lines starting with "#" skipped. Throws
// AutomationError 5, its description naming the line, for an unknown step or a bad argument.
QList<ScriptStep> parseScript(const QString& text);
// The line that reads back as step (its line number and parsed key aside).
QString scriptLine(const ScriptStep& step);
// The same for a file; AutomationError 53 when it cannot be read.
QList<ScriptStep> readScriptFile(const QString& path);
// The soak run's 10,000 steps take about 250 KB: a script may be 4 MiB, no more.
constexpr qint64 MaxScriptFileBytes = 4 * 1024 * 1024;
// A step's wait: long enough to watch a window or read it with a screen reader, bounded so that a
// script cannot hold the host for days.
constexpr qint64 MaxWaitMs = 10 * 60 * 1000;

// What a script acts on besides the tool's window, which it finds by name.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // Makes a call on the attached tool; AutomationError 424 when there is none.
    virtual void callTool(const std::function<void(IResTalk&)>& call) = 0;
    // The same through the tool's second interface; 13 when it has none.
    virtual void callTool2(const std::function<void(IResTalk2&)>& call) = 0;
    // The attached tool's window (IResTalk2::window()), or null.
    virtual QWidget* toolWindow() const = 0;
    virtual QObject* menuData() const = 0;
    // The learner's progress file the host gave the tool.
    virtual QString progressFile() const = 0;
    virtual void writeReport(const QString& path) = 0;
    virtual void writeScreenshot(const QString& path) = 0;
    // A step that failed; the script goes on.
    virtual void stepFailed(int line, const QString& message) = 0;
    // How often the host has taken up a changed skin (--watch); none when it does not watch.
    virtual std::optional<int> skinChanges() const { return std::nullopt; }
};

// Runs a script's steps one after another from the event loop (also from a nested one, such as a
// modal window's), each once the events of the one before have been handled. Pointer, button and
// key steps are real input events on the tool's widgets.
class ScriptRunner : public QObject {
    Q_OBJECT

public:
    ScriptRunner(QList<ScriptStep> steps, ScriptHost& host, QObject* parent = nullptr);
    ~ScriptRunner() override;

    // The first step runs once control is back in an event loop.
    void start();
    bool isFinished() const { return m_finished; }

signals:
    void finished();

private:
    void scheduleNext();
    void runNext();
    void execute(const ScriptStep& step);

    // How a step reaches a point: only where the widget itself shows, or wherever in the widget,
    // the move going to what lies there.
    enum class Reach { WidgetShown, AnythingThere };
    void movePointer(QWidget* widget, QPoint at, Reach reach = Reach::WidgetShown);
    void clickAt(QWidget* widget, QPoint at);
    void leaveWindows();

    QList<ScriptStep> m_steps;
    ScriptHost& m_host;
    qsizetype m_next = 0;
    bool m_started = false;
    bool m_finished = false;
    int m_skinChangesSeen = 0;
    // The window a move was delivered to directly, which must also be told when the pointer leaves.
    ScriptPointer m_pointer;
};

} // namespace tallyboard::host
