/*
 * Turns the text of a test script into a list of steps and plays them against a tool running in a
 * host. Parsing reads each line by way of one table of step names; a bad line ends the parse with
 * an error that carries its line number. The runner then takes one step per timer event: it
 * handles pending events, executes the step through the host, the pointer or simulated keys,
 * handles the events again and schedules the next. Steps that may block in a modal loop schedule
 * their successor first. A step that fails is reported to the host and the run goes on with the
 * next one.
 */
#include "ScriptRunner.h"

#include "WindowReport.h"

#include "platform/RegularFile.h"

#include <tallyboard/AutomationError.h>
#include <tallyboard/IResTalk.h>
#include <tallyboard/IResTalk2.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QKeySequence>
#include <QLocale>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <QWindow>

#include <cerrno>
#include <cmath>
#include <cstdio>

namespace tallyboard::host {

namespace {

using Kind = ScriptStep::Kind;

// What follows a step's name.
enum class Arguments { None, Key, Numbers, Text };

// The one list of the steps: their names as a script spells them, read and written from here.
struct StepName {
    Kind kind;
    // One or two words with a single space between them. parseLine joins a line's first two words
    // the same way, so "click   unit" matches too.
    const char* name;
    // Decides how scriptLine writes the step, and whether parseLine finds it by table (None, Key)
    // or in a branch of its own (Numbers, Text).
    Arguments arguments;
};
// Every kind needs a row here, since stepNamed has no answer for one that is absent. A new row
// with None or Key is parsed without further code; one with Numbers or Text also needs a branch in
// parseLine, and each new kind needs a case in ScriptRunner::execute.
constexpr StepName StepNames[] = {
    {Kind::ClickUnit, "click unit", Arguments::Key},
    {Kind::ClickLesson, "click lesson", Arguments::Key},
    {Kind::HoverUnit, "hover unit", Arguments::Key},
    {Kind::HoverLesson, "hover lesson", Arguments::Key},
    {Kind::HoverWindow, "hover window", Arguments::Numbers},
    {Kind::HoverExit, "hover exit", Arguments::None},
    {Kind::Leave, "leave", Arguments::None},
    {Kind::PressExit, "press exit", Arguments::None},
    {Kind::Close, "close", Arguments::None},
    {Kind::KeyUnit, "key unit", Arguments::Key},
    {Kind::KeyLesson, "key lesson", Arguments::Key},
    // A key for whichever control of the tool's window has the keyboard focus.
    {Kind::PressKey, "press key", Arguments::Key},
    {Kind::MessageText, "message text", Arguments::Text},
    {Kind::MessagePosition, "message position", Arguments::Numbers},
    {Kind::MessageEmpty, "message empty", Arguments::None},
    {Kind::MessageNumber, "message number", Arguments::Numbers},
    {Kind::MessageCollection, "message collection", Arguments::None},
    {Kind::Move, "move", Arguments::Numbers},
    {Kind::Show, "show", Arguments::None},
    {Kind::Hide, "hide", Arguments::None},
    {Kind::Startup, "startup", Arguments::None},
    {Kind::Reload, "reload", Arguments::None},
    {Kind::Shutdown, "shutdown", Arguments::None},
    {Kind::Wait, "wait", Arguments::Numbers},
    // Until a file of another process's is there: the end of a writer's work, say.
    {Kind::WaitFor, "wait for", Arguments::Text},
    // Until the host has taken up the skin changed since the last such step (--watch).
    {Kind::WaitSkin, "wait skin", Arguments::None},
    {Kind::Report, "report", Arguments::Text},
    {Kind::Screenshot, "screenshot", Arguments::Text},
    // The host's own writes of the learner's file, for a tool that follows it.
    {Kind::ReplaceProgress, "replace progress", Arguments::Text},
    {Kind::RewriteProgress, "rewrite progress", Arguments::Text},
};

const StepName& stepNamed(Kind kind)
{
    for (const StepName& step : StepNames)
        if (step.kind == kind)
            return step;
    // Reached only by a kind without a row in StepNames, which is undefined behaviour rather than
    // an error.
    Q_UNREACHABLE();
}

QLatin1String nameOf(Kind kind)
{
    return QLatin1String(stepNamed(kind).name);
}

[[noreturn]] void badLine(int line, const QString& what)
{
    throw AutomationError(AutomationError::InvalidArgument,
                          QStringLiteral("line %1: %2").arg(line).arg(what));
}

// A line cut into words, with the text after any word kept as written.
class Words {
public:
    // Runs of white space count as one separator here, while m_line keeps them for restAfter.
    // "message text  hi" gives the words "message", "text" and "hi", ending at 7, 12 and 16.
    explicit Words(const QString& line)
        : m_line(line)
    {
        static const QRegularExpression word(QStringLiteral("\\S+"));
        for (auto it = word.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            m_words << match.captured();
            m_ends << match.capturedEnd();
        }
    }
    qsizetype size() const { return m_words.size(); }
    // An index past the end gives an empty string, so parseLine can ask for a second word before
    // it knows that there is one.
    QString at(qsizetype i) const { return i < m_words.size() ? m_words.at(i) : QString(); }
    // What follows word i, less the one separator after it.
    QString restAfter(qsizetype i) const
    {
        // Word i must exist. Only one character is dropped after it, so further spaces belong to
        // the text: after word 1 of "message text  hi " comes " hi ", with a space on both sides.
        const QString rest = m_line.mid(m_ends.at(i));
        return rest.isEmpty() ? rest : rest.mid(1);
    }

private:
    QString m_line;
    QStringList m_words;
    // Parallel to m_words: for each word, the position in m_line just past its last character.
    QList<qsizetype> m_ends;
};

double numberArgument(int line, const QString& step, const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        badLine(line, QStringLiteral("\"%1\" needs numbers, not \"%2\"").arg(step, text));
    return value;
}

// Refuses "2.5" and whatever does not fit an int. The result is a double only because the steps
// keep their numbers as doubles, which hold every int exactly; execute can therefore cast it back
// without loss.
double wholeArgument(int line, const QString& step, const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        badLine(line, QStringLiteral("\"%1\" needs whole numbers, not \"%2\"").arg(step, text));
    return value;
}

// The counts include the words of the step's own name: "message number 5" has three, so least and
// most are both 3 there. With "message number 5 6" the error names the word at index 3, the first
// one too many.
void requireCount(int line, const QString& step, const Words& words, qsizetype least, qsizetype most)
{
    if (words.size() < least)
        badLine(line, QStringLiteral("\"%1\" is missing an argument").arg(step));
    if (words.size() > most)
        badLine(line, QStringLiteral("\"%1\" takes no argument \"%2\"").arg(step, words.at(most)));
}

QKeyCombination keyArgument(int line, const QString& name)
{
    const QKeySequence sequence = QKeySequence::fromString(name, QKeySequence::PortableText);
    // A sequence can hold several key strokes, such as "A,B", and a step sends just one. An empty
    // sequence is refused before its first element is read.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        badLine(line, QStringLiteral("\"%1\" is not the name of a key").arg(name));
    return sequence[0];
}

// The line must hold at least one word, which parseScript sees to by skipping blank lines. The
// order of the branches matters where names share a first word: "wait skin" and "wait for" must be
// recognised before the plain "wait".
ScriptStep parseLine(int line, const QString& text)
{
    const Words words(text);
    const QString verb = words.at(0);
    const QString object = words.at(1);
    const QString name = object.isEmpty() ? verb : verb + u' ' + object;
    ScriptStep step;
    step.line = line;

    // The steps without arguments, and those that take a node key or a key name.
    static const auto [plain, keyed] = [] {
        // Built once, at the first call, and shared by later ones.
        std::pair<QHash<QString, Kind>, QHash<QString, Kind>> tables;
        for (const StepName& step : StepNames)
            if (step.arguments == Arguments::None)
                tables.first.insert(QLatin1String(step.name), step.kind);
            else if (step.arguments == Arguments::Key)
                tables.second.insert(QLatin1String(step.name), step.kind);
        return tables;
    }();

    // The first word is tried alone before the pair, so "close now" is taken as "close" with a
    // surplus argument and reported as such, not as an unknown step.
    const bool oneWord = plain.contains(verb);
    if (oneWord || plain.contains(name)) {
        step.kind = plain.value(oneWord ? verb : name);
        requireCount(line, oneWord ? verb : name, words, oneWord ? 1 : 2, oneWord ? 1 : 2);
    } else if (keyed.contains(name)) {
        step.kind = keyed.value(name);
        requireCount(line, name, words, 3, 3);
        step.text = words.at(2);
        // The other steps of this group name a node in text, which is looked up only when the step
        // runs. A key name is resolved here, so a misspelt one fails before the run begins.
        if (step.kind == Kind::KeyUnit || step.kind == Kind::KeyLesson || step.kind == Kind::PressKey)
            step.key = keyArgument(line, step.text);
    } else if (name == nameOf(Kind::HoverWindow)) {
        step.kind = Kind::HoverWindow;
        requireCount(line, name, words, 4, 4);
        step.numbers = {wholeArgument(line, name, words.at(2)), wholeArgument(line, name, words.at(3))};
    } else if (name == nameOf(Kind::MessageText)) {
        step.kind = Kind::MessageText;
        // Neither counted nor trimmed: spaces inside and at the end are part of the message, and
        // with nothing after the name the message is empty.
        step.text = words.restAfter(1);
    } else if (name == nameOf(Kind::MessagePosition)) {
        step.kind = Kind::MessagePosition;
        requireCount(line, name, words, 4, 4);
        step.numbers = {numberArgument(line, name, words.at(2)), numberArgument(line, name, words.at(3))};
    } else if (name == nameOf(Kind::MessageNumber)) {
        step.kind = Kind::MessageNumber;
        requireCount(line, name, words, 3, 3);
        step.numbers = {numberArgument(line, name, words.at(2))};
    } else if (verb == nameOf(Kind::Move)) {
        step.kind = Kind::Move;
        // One to four numbers after the verb; execute passes those left out as empty variants.
        requireCount(line, verb, words, 2, 5);
        for (qsizetype i = 1; i < words.size(); ++i)
            step.numbers << numberArgument(line, verb, words.at(i));
    } else if (name == nameOf(Kind::WaitFor)) {
        step.kind = Kind::WaitFor;
        // Taken from the line rather than from the words, so that a file name may contain spaces;
        // only those around it are dropped.
        step.text = words.restAfter(1).trimmed();
        if (step.text.isEmpty())
            badLine(line, QStringLiteral("\"%1\" needs a file name").arg(name));
    } else if (verb == nameOf(Kind::Wait)) {
        step.kind = Kind::Wait;
        requireCount(line, verb, words, 2, 2);
        step.numbers = {wholeArgument(line, verb, words.at(1))};
        // Both ends are allowed: "wait 0" still turns the event loop once.
        if (step.numbers.first() < 0 || step.numbers.first() > MaxWaitMs)
            badLine(line, QStringLiteral("\"wait\" cannot wait %1 ms: it waits 0 to %2 ms (ten minutes)")
                              .arg(words.at(1))
                              .arg(MaxWaitMs));
    } else if (verb == nameOf(Kind::Report) || verb == nameOf(Kind::Screenshot)) {
        step.kind = verb == nameOf(Kind::Report) ? Kind::Report : Kind::Screenshot;
        step.text = words.restAfter(0).trimmed();
        if (step.text.isEmpty())
            badLine(line, QStringLiteral("\"%1\" needs a file name").arg(verb));
    } else if (name == nameOf(Kind::ReplaceProgress) || name == nameOf(Kind::RewriteProgress)) {
        step.kind = name == nameOf(Kind::ReplaceProgress) ? Kind::ReplaceProgress : Kind::RewriteProgress;
        step.text = words.restAfter(1).trimmed();
        if (step.text.isEmpty())
            badLine(line, QStringLiteral("\"%1\" needs a file name").arg(name));
    } else if (verb == QLatin1String("message") || verb == QLatin1String("click") ||
               verb == QLatin1String("hover") || verb == QLatin1String("key") || verb == QLatin1String("press")) {
        // For a verb that begins two-word steps the error quotes both words, as in "click foo";
        // for others the second word is probably an argument, and "jump 3" is reported as "jump".
        badLine(line, QStringLiteral("unknown step \"%1\"").arg(name));
    } else {
        badLine(line, QStringLiteral("unknown step \"%1\"").arg(verb));
    }
    return step;
}

// Handles what the events of a step caused: posted events, and those they post in turn.
void settle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

// The window is asked for anew at each step, because a step may have closed or replaced the one
// before.
QWidget* requireWindow(const ScriptHost& host)
{
    QWidget* window = host.toolWindow();
    if (!window)
        throw AutomationError(AutomationError::ObjectRequired, QStringLiteral("The tool has no window"));
    return window;
}

QWidget* requireShown(QWidget* widget, const QString& what)
{
    // Both parts are needed: the pointer steps compare and click the native window, and
    // windowHandle is null until one has been created.
    if (!widget->isVisible() || !widget->window()->windowHandle())
        throw AutomationError(AutomationError::InvalidArgument, QStringLiteral("%1 is not shown").arg(what));
    return widget;
}

QTreeView* requireTree(const ScriptHost& host, bool units)
{
    QWidget* window = requireWindow(host);
    QTreeView* tree = units ? unitTreeOf(window) : lessonTreeOf(window);
    if (!tree)
        throw AutomationError(AutomationError::ObjectRequired,
                              units ? QStringLiteral("The window has no unit tree")
                                    : QStringLiteral("The window has no lesson tree"));
    return tree;
}

// The middle of a node's row, in its tree's viewport.
QPoint rowMiddle(QTreeView* tree, const QString& key)
{
    const QString treeName = tree->objectName();
    const QModelIndex node = findNode(tree, key);
    // Looked up before the tree is checked for visibility, so a wrong key is reported as such even
    // when the tree is hidden.
    if (!node.isValid())
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("%1 has no node \"%2\"").arg(treeName, key));
    requireShown(tree, treeName);
    const QRect row = tree->visualRect(node);
    // The row is not scrolled into view. A row inside a collapsed parent has an empty rectangle,
    // and one scrolled away has its middle outside the viewport; both fail, since a user could not
    // point there either.
    if (row.isEmpty() || !tree->viewport()->rect().contains(row.center()))
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("The node \"%1\" of %2 is not in view").arg(key, treeName));
    return row.center();
}

QAbstractButton* requireExitButton(const ScriptHost& host)
{
    QAbstractButton* button = exitButtonOf(requireWindow(host));
    if (!button)
        throw AutomationError(AutomationError::ObjectRequired,
                              QStringLiteral("The window has no exit button"));
    return button;
}

// The control of the tool's window a key goes to: the one with the keyboard focus, also while
// the host's window is not the active one.
QWidget* requireFocusedControl(const ScriptHost& host)
{
    QWidget* window = requireShown(requireWindow(host), QStringLiteral("The tool's window"));
    // Asks the top-level window, which remembers its focus widget while inactive. That window may
    // be the host's, with the tool's window inside it, so the focus can lie on a control outside
    // the tool; the check below refuses that.
    QWidget* focus = window->window()->focusWidget();
    if (!focus || (focus != window && !window->isAncestorOf(focus)))
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("No control of the tool's window has the keyboard focus"));
    return focus;
}

QByteArray bytesOf(const QString& source)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        throw AutomationError(AutomationError::FileNotFound,
                              QStringLiteral("%1 could not be read: %2").arg(source, file.errorString()));
    return file.readAll();
}

// A new file with source's bytes beside the progress file, renamed over it: as a host writes it
// whole.
void replaceProgress(const QString& source, const QString& progress)
{
    // Read before anything is opened for writing, so a source that cannot be read leaves the
    // progress file as it was.
    const QByteArray bytes = bytesOf(source);
    const QString next = progress + QStringLiteral(".new");
    QFile file(next);
    // QFile buffers its writes, so a full disk may show up only at the flush; without that check a
    // cut-off file could be renamed into place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw AutomationError(AutomationError::BadFileName,
                              QStringLiteral("%1 could not be written: %2").arg(next, file.errorString()));
    file.close();
    // The C function replaces an existing target in one step, which QFile::rename refuses to do.
    // Whoever opens the path sees the old file or the new one, never a part of either, and since
    // the new file lies in the same directory the rename stays within one file system.
    if (::rename(QFile::encodeName(next).constData(), QFile::encodeName(progress).constData()) != 0)
        throw AutomationError(AutomationError::BadFileName,
                              QStringLiteral("%1 could not be renamed over %2: %3").arg(next, progress, systemError(errno)));
}

// source's bytes written into the progress file itself, as a host that rewrites it in place does.
void rewriteProgress(const QString& source, const QString& progress)
{
    const QByteArray bytes = bytesOf(source);
    QFile file(progress);
    // ExistingOnly makes a missing progress file an error instead of creating it. WriteOnly
    // truncates, so no tail of longer old contents remains, and a tool that follows the file sees
    // it change in place, for a moment empty or incomplete.
    if (!file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly) || file.write(bytes) != bytes.size() ||
        !file.flush())
        throw AutomationError(AutomationError::BadFileName,
                              QStringLiteral("%1 could not be rewritten: %2").arg(progress, file.errorString()));
}

// The events go on being handled meanwhile; after ten minutes the step fails.
// Handles events until `done`; after ten minutes the step fails with `late`.
void waitUntil(const std::function<bool()>& done, const AutomationError& late)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > MaxWaitMs)
            throw late;
        QEventLoop loop;
        // The condition is tested again about every 20 ms. The loop in between keeps timers and
        // file watchers working, which the awaited change may itself depend on.
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void waitForFile(const QString& path)
{
    // A file that is there already ends the wait at once. Only its existence counts, not its age
    // or contents.
    waitUntil([&] { return QFileInfo::exists(path); },
              AutomationError(AutomationError::FileNotFound, QStringLiteral("%1 did not come within ten minutes").arg(path)));
}

// The change counted after `seen`.
int waitForSkinChange(const ScriptHost& host, int seen)
{
    // The host gives a pointer to its counter, or null when it does not watch the skin; without
    // this check the wait would read through null.
    if (!host.skinChanges())
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("\"wait skin\" needs a host that watches the skin (--watch)"));
    waitUntil([&] { return *host.skinChanges() > seen; },
              AutomationError(AutomationError::InvalidArgument, QStringLiteral("the skin did not change within ten minutes")));
    // Returns the present count rather than seen + 1, so several changes are taken up together:
    // with seen at 1 and the counter at 3 the step ends at once, and the next one waits for a
    // fourth change.
    return *host.skinChanges();
}

} // namespace

QString scriptLine(const ScriptStep& step)
{
    const StepName& form = stepNamed(step.kind);
    QString line = QLatin1String(form.name);
    switch (form.arguments) {
    case Arguments::None:
        break;
    case Arguments::Key:
    case Arguments::Text:
        line += u' ' + step.text;
        break;
    case Arguments::Numbers:
        // The shortest digits that read back as the same double: 0.1 is written as "0.1", not with
        // the digits of its binary value.
        for (const double number : step.numbers)
            line += u' ' + QString::number(number, 'g', QLocale::FloatingPointShortest);
        break;
    }
    return line;
}

QList<ScriptStep> parseScript(const QString& text)
{
    QList<ScriptStep> steps;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // Lines may end in CR LF. The CR has to go here, because the text of a message is kept
        // untrimmed and would carry it along.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        // Numbered from 1, with blank lines and comments counted, so the number matches an
        // editor's. The line is passed untrimmed for the sake of "message text".
        steps << parseLine(int(i + 1), line);
    }
    return steps;
}

QList<ScriptStep> readScriptFile(const QString& path)
{
    const QByteArray content = readRegularFile(path, MaxScriptFileBytes);
    try {
        return parseScript(QString::fromUtf8(content));
    } catch (const AutomationError& error) {
        throw AutomationError(error.number(), path + QStringLiteral(", ") + error.description());
    }
}

ScriptRunner::ScriptRunner(QList<ScriptStep> steps, ScriptHost& host, QObject* parent)
    : QObject(parent)
    , m_steps(std::move(steps))
    , m_host(host)
{
}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::start()
{
    if (m_started)
        return;
    m_started = true;
    // Where the pointer was before the run (the X pointer stays where the last one left it) must
    // not carry into this one.
    try {
        leaveWindows();
    } catch (const AutomationError& error) {
        m_host.stepFailed(0, error.description());
    }
    scheduleNext();
}

void ScriptRunner::scheduleNext()
{
    // Each step starts from the event loop instead of from the step before, so the stack does not
    // grow with the script. With this as the context, the timer does nothing once the runner is
    // destroyed.
    QTimer::singleShot(0, this, &ScriptRunner::runNext);
}

void ScriptRunner::runNext()
{
    if (m_finished)
        return;
    // Also needed ahead of the end of the script: a step that may run the loop returns without
    // settling, and its events should be handled before finished is emitted.
    settle();
    if (m_next >= m_steps.size()) {
        m_finished = true;
        emit finished();
        return;
    }
    // m_next advances before the step runs, because runNext can be entered again from a modal loop
    // inside execute and must then find the following step.
    const ScriptStep step = m_steps.at(m_next++);
    // Starting the tool may show its window modally and run the event loop until it is hidden:
    // the next step goes on from inside that loop.
    const bool mayRunTheLoop = step.kind == Kind::Startup || step.kind == Kind::MessageCollection;
    if (mayRunTheLoop)
        scheduleNext();
    try {
        execute(step);
    } catch (const AutomationError& error) {
        m_host.stepFailed(step.line, error.description());
    } catch (const std::exception& error) {
        m_host.stepFailed(step.line, QString::fromLocal8Bit(error.what()));
    }
    // The next step is already scheduled, and may even have run inside the call. Scheduling again
    // would start a second chain of steps alongside the first.
    if (mayRunTheLoop)
        return;
    settle();
    // Only now, after the step has ended: the wait steps run event loops of their own, in which a
    // successor scheduled earlier would start too soon.
    scheduleNext();
}

// Failures leave as exceptions, which runNext turns into a report with the step's line. Calls to
// the tool go through callTool or callTool2 of the host, not to the tool directly.
void ScriptRunner::execute(const ScriptStep& step)
{
    const auto message = [this](const QVariant& value) {
        m_host.callTool([&](IResTalk& tool) { tool.Message(value); });
    };
    switch (step.kind) {
    case Kind::ClickUnit:
    case Kind::ClickLesson: {
        QTreeView* tree = requireTree(m_host, step.kind == Kind::ClickUnit);
        clickAt(tree->viewport(), rowMiddle(tree, step.text));
        break;
    }
    case Kind::HoverUnit:
    case Kind::HoverLesson: {
        QTreeView* tree = requireTree(m_host, step.kind == Kind::HoverUnit);
        movePointer(tree->viewport(), rowMiddle(tree, step.text));
        break;
    }
    case Kind::HoverWindow:
        // The numbers are pixels within the tool's window. AnythingThere is needed because child
        // controls may cover the point, and covered parts are missing from the window's visible
        // region.
        movePointer(requireShown(requireWindow(m_host), QStringLiteral("The tool's window")),
                    QPoint(int(step.numbers.at(0)), int(step.numbers.at(1))), Reach::AnythingThere);
        break;
    case Kind::HoverExit: {
        QAbstractButton* exit = requireExitButton(m_host);
        movePointer(requireShown(exit, QStringLiteral("The exit button")), exit->rect().center());
        break;
    }
    case Kind::PressExit: {
        QAbstractButton* exit = requireExitButton(m_host);
        clickAt(requireShown(exit, QStringLiteral("The exit button")), exit->rect().center());
        break;
    }
    case Kind::Leave:
        leaveWindows();
        break;
    case Kind::Close: {
        QWidget* window = requireWindow(m_host);
        // Inside an MDI area the user closes the frame around the tool's window, so the close goes
        // to that frame. For a window without a parent the cast gives null, and the window is
        // closed itself.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            sub->close();
        else
            window->close();
        break;
    }
    case Kind::KeyUnit:
    case Kind::KeyLesson: {
        QTreeView* tree = requireTree(m_host, step.kind == Kind::KeyUnit);
        requireShown(tree, tree->objectName());
        // The key goes straight to the tree whether or not it has the focus, unlike "press key",
        // which looks for the focused control.
        QTest::keyClick(tree, step.key.key(), step.key.keyboardModifiers());
        break;
    }
    case Kind::PressKey:
        QTest::keyClick(requireFocusedControl(m_host), step.key.key(), step.key.keyboardModifiers());
        break;
    case Kind::MessageText:
        message(step.text);
        break;
    case Kind::MessagePosition:
        // A list of three: an empty variant, then the two numbers as floats. "message position 10
        // 20" sends (empty, 10.0, 20.0).
        message(QVariantList{QVariant(), float(step.numbers.at(0)), float(step.numbers.at(1))});
        break;
    case Kind::MessageEmpty:
        message(QVariant());
        break;
    case Kind::MessageNumber: {
        const double number = step.numbers.at(0);
        // A whole number goes as one, as a host's integer would.
        const bool whole = std::trunc(number) == number && std::abs(number) <= 2147483647.0;
        // 5 goes as an integer and 2.5 as a double. 3000000000 is whole but stays a double, as it
        // does not fit a qint32.
        message(whole ? QVariant(qint32(number)) : QVariant(number));
        break;
    }
    case Kind::MessageCollection:
        message(QVariant::fromValue<QObject*>(m_host.menuData()));
        break;
    case Kind::Move: {
        const auto argument = [&step](qsizetype i) {
            // A number left out becomes an empty variant, so the tool can tell it from zero: "move
            // 10 20" passes 10, 20 and two empty ones.
            return i < step.numbers.size() ? QVariant(float(step.numbers.at(i))) : QVariant();
        };
        m_host.callTool([&](IResTalk& tool) {
            tool.Move(float(step.numbers.at(0)), argument(1), argument(2), argument(3));
        });
        break;
    }
    case Kind::Show:
        m_host.callTool([](IResTalk& tool) { tool.Show(); });
        break;
    case Kind::Hide:
        m_host.callTool([](IResTalk& tool) { tool.Hide(); });
        break;
    case Kind::Startup:
        m_host.callTool([](IResTalk& tool) { tool.Startup(); });
        break;
    case Kind::Reload:
        m_host.callTool2([](IResTalk2& tool) { tool.Reload(); });
        break;
    case Kind::Shutdown:
        m_host.callTool([](IResTalk& tool) { tool.Shutdown(); });
        break;
    case Kind::Wait: {
        QEventLoop loop;
        QTimer::singleShot(int(step.numbers.at(0)), &loop, &QEventLoop::quit);
        loop.exec();
        break;
    }
    case Kind::WaitFor:
        waitForFile(step.text);
        break;
    case Kind::WaitSkin:
        // The count is stored only when the wait succeeds; after a timeout the next "wait skin"
        // still measures from the old one.
        m_skinChangesSeen = waitForSkinChange(m_host, m_skinChangesSeen);
        break;
    case Kind::Report:
        m_host.writeReport(step.text);
        break;
    case Kind::Screenshot:
        m_host.writeScreenshot(step.text);
        break;
    case Kind::ReplaceProgress:
        replaceProgress(step.text, m_host.progressFile());
        break;
    case Kind::RewriteProgress:
        rewriteProgress(step.text, m_host.progressFile());
        break;
    }
}

// The widget must have passed requireShown, so that its window has a native handle; topmostAt
// gives null where no window lies, and that must not match. All checks come before the move, so a
// refused point leaves the pointer where it was.
void ScriptRunner::movePointer(QWidget* widget, QPoint at, Reach reach)
{
    // A point clipped away by a parent, covered by a sibling or by another window is where no user
    // can point; a point of the window's own takes whatever lies there.
    const QPoint global = widget->mapToGlobal(at);
    const bool inside = reach == Reach::AnythingThere ? widget->rect().contains(at)
                                                      : widget->visibleRegion().contains(at);
    if (!inside || m_pointer.topmostAt(global) != widget->window()->windowHandle())
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("The point %1, %2 of %3 is not in view")
                                  .arg(at.x())
                                  .arg(at.y())
                                  .arg(widget->objectName().isEmpty() ? QStringLiteral("the tool's window")
                                                                      : widget->objectName()));
    m_pointer.moveTo(global);
}

void ScriptRunner::clickAt(QWidget* widget, QPoint at)
{
    // Guarded, because moving the pointer handles events, and a hover handler of the tool may
    // destroy the control before it is pressed.
    const QPointer<QWidget> target(widget);
    movePointer(widget, at);
    if (!target)
        throw AutomationError(AutomationError::ObjectRequired, QStringLiteral("The control went away"));
    const QPointer<QWindow> window = target->window()->windowHandle();
    // Mapped again after the move, by way of global pixels, so that the press follows the control
    // if the move shifted it.
    const QPoint local = window->mapFromGlobal(target->mapToGlobal(at));
    QTest::mousePress(window, Qt::LeftButton, {}, local);
    if (window) // the press may have closed it
        QTest::mouseRelease(window, Qt::LeftButton, {}, local);
}

void ScriptRunner::leaveWindows()
{
    const QWidget* window = m_host.toolWindow();
    // With no tool window the area is an empty rectangle, so there is nothing in particular to get
    // out of.
    m_pointer.leave(window ? outerGeometryOnScreen(window) : QRect());
}

} // namespace tallyboard::host
