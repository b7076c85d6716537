// Speed of the tool as the reference host drives it: start-up and the memory it takes (against the
// floor, which shows the same window with plain Qt), choosing the largest unit (against a bare
// QTreeWidget filled with the same nodes), the lesson tree's paint, a mouse move over the lessons
// and the cursor check.
// Runs on the offscreen platform; docs/developing.md, "Benchmarks", gives the goals.
#include "CourseFile.h"
#include "FloorWindow.h"
#include "HostMainWindow.h"
#include "InfoRequestor.h"
#include "LargestCourse.h"
#include "MenuData.h"
#include "model/ProgressFile.h"
#include "ProcessMemory.h"
#include "ProgressReport.h"
#include "ReportCsv.h"
#include "ReportHtml.h"
#include "ToolManager.h"
#include "WindowReport.h"

#include <tallyboard/AutomationError.h>
#include <tallyboard/CreateObject.h>
#include <tallyboard/IResTalk.h>
#include <tallyboard/IResTalk2.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace tallyboard::host;
using tallyboard::floor::FloorScene;
using tallyboard::floor::FloorWindow;

namespace {

using Clock = std::chrono::steady_clock;

const QString ResID = QStringLiteral("Tallyboard7");
// The unit chosen for the memory measure.
const QString FirstUnit = QStringLiteral("1.1");

enum class CourseKind { Sample, Largest, FileLimit };

// The tool window's hover tracking, whose handlers the move and tick benchmarks deliver by name.
QObject* hoverTracking(QWidget* window)
{
    return window ? window->findChild<QObject*>(QStringLiteral("hoverTracking"), Qt::FindDirectChildrenOnly) : nullptr;
}

const char* courseName(CourseKind kind)
{
    switch (kind) {
    case CourseKind::Sample:
        return "SampleCourse";
    case CourseKind::Largest:
        return "LargestCourse";
    case CourseKind::FileLimit:
        return "CourseAtTheFileLimit";
    }
    return "";
}

double secondsSince(Clock::time_point begin)
{
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

// Layout and paint run from posted events; two passes also take what the first one posted.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// --- the courses ---

std::unique_ptr<MenuCollection> loadCourse(CourseKind kind)
{
    if (kind == CourseKind::Sample)
        return readCourseFile(QStringLiteral(TALLYBOARD_SAMPLE_COURSE_FILE)).items;
    if (kind == CourseKind::FileLimit) {
        static const QByteArray json = tallyboard::sample::courseAtTheFileLimit(MaxCourseFileBytes);
        return readCourse(json, QStringLiteral("course at the file limit")).items;
    }
    static const QByteArray json = tallyboard::sample::largestCourseJson();
    return readCourse(json, QStringLiteral("largest course")).items;
}

// The process's peak resident size since the last reset, in MiB (Linux's VmHWM), or -1.
double peakResidentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// From here on the peak counts anew (Linux: 5 into clear_refs).
void resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The unit with the most lessons (then items) and the one with the fewest items, by their keys.
struct UnitChoice {
    QString big;
    int bigLessons = 0;
    QString small;
    int smallLessons = 0;
};

UnitChoice chooseUnits(const MenuCollection& course)
{
    QMap<QString, std::pair<int, int>> sizes; // unit key: lessons, items
    for (int position = 1; position <= course.Count(); ++position) {
        const MenuItem* item = course.itemAt(position);
        const QString unitKey = item->ToolId().section(u'.', 0, 1);
        auto& size = sizes[unitKey];
        size.first += item->ItemType() == 0 ? 1 : 0;
        size.second += 1;
    }
    UnitChoice choice;
    std::pair<int, int> best{-1, -1};
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
        if (it.value() > best) {
            best = it.value();
            choice.big = it.key();
            choice.bigLessons = it.value().first;
        }
    }
    int fewest = -1;
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
        if (it.key() != choice.big && (fewest < 0 || it.value().second < fewest)) {
            fewest = it.value().second;
            choice.small = it.key();
            choice.smallLessons = it.value().first;
        }
    }
    return choice;
}

// --- the host and the tool ---

QString progressPath()
{
    static QTemporaryDir folder;
    static const bool made = QDir().mkpath(folder.path() + QStringLiteral("/Learner"));
    Q_UNUSED(made);
    return folder.path() + QStringLiteral("/Learner/progress.dat");
}

// The host's objects. Its window stays hidden, so the offscreen pointer only finds the tool's.
struct Host {
    Host()
        : manager(&window)
    {
        window.resize(900, 700);
    }
    HostMainWindow window;
    ToolManager manager;
};

bool reportedError(const ToolManager& manager)
{
    for (const HostCall& call : manager.calls())
        if (call.call == QLatin1String("ReportError"))
            return true;
    return false;
}

QWidget* toolWindow()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == QLatin1String("frmTallyboard"))
            return widget;
    return nullptr;
}

// A new tool through Init (top-level, no parent window) and its two messages; null on failure.
// The progress file is missing, so the tool creates it empty: callers remove it first.
std::unique_ptr<QObject> startTool(ToolManager& manager, MenuCollection& course)
{
    try {
        auto object = CreateObject(QStringLiteral("Tallyboard.CTallyboard"));
        auto* tool = qobject_cast<IResTalk*>(object.get());
        if (!tool || !tool->Init(&manager, ResID, false, 2, 0))
            return nullptr;
        tool->Message(progressPath());
        tool->Message(QVariant::fromValue<QObject*>(&course));
        return object;
    } catch (const AutomationError& error) {
        std::fprintf(stderr, "the tool failed: %s\n", error.what());
        return nullptr;
    }
}

void stopTool(std::unique_ptr<QObject> object)
{
    if (auto* tool = qobject_cast<IResTalk*>(object.get()))
        tool->Shutdown();
    object.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
}

QModelIndex topLevelNode(const QTreeView* tree, const QString& key)
{
    const QAbstractItemModel* model = tree->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data(Qt::UserRole).toString() == key)
            return model->index(row, 0);
    return {};
}

// The centre of a node's row in the viewport, scrolled into view first; null point for no node.
QPoint rowCentre(QTreeView* tree, const QString& key)
{
    const QModelIndex node = topLevelNode(tree, key);
    if (!node.isValid())
        return {};
    tree->scrollTo(node);
    settle();
    return tree->visualRect(node).center();
}

// A started tool with its course, window and trees.
class Session {
public:
    // beforeTool runs with the host and its course there, just before the tool's CreateObject.
    explicit Session(CourseKind kind, const std::function<void()>& beforeTool = {})
        : m_course(loadCourse(kind))
        , m_units(chooseUnits(*m_course))
    {
        QFile::remove(progressPath());
        if (beforeTool)
            beforeTool();
        m_object = startTool(m_host.manager, *m_course);
        settle();
        window = toolWindow();
        hover = hoverTracking(window);
        if (m_object && window && window->isVisible() && !reportedError(m_host.manager)) {
            unitTree = window->findChild<QTreeView*>(QStringLiteral("SSUnitTree"));
            lessonTree = window->findChild<QTreeView*>(QStringLiteral("SSLessonTree"));
        }
    }
    ~Session()
    {
        stopTool(std::move(m_object));
        QCursor::setPos(-100, -100); // the next session's window starts with the pointer outside
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool started() const { return unitTree && lessonTree; }
    QObject* tool() const { return m_object.get(); }
    MenuCollection& course() const { return *m_course; }
    const UnitChoice& units() const { return m_units; }

    // The learner's click: the pointer onto the row, then a press and a release there.
    void pointAt(const QString& unitKey)
    {
        QWidget* viewport = unitTree->viewport();
        const QPoint at = rowCentre(unitTree, unitKey);
        // A pointer already there sends no move, and the tool would not know where it is.
        if (QCursor::pos() == viewport->mapToGlobal(at))
            QTest::mouseMove(viewport, at + QPoint(1, 0));
        QTest::mouseMove(viewport, at);
        settle();
    }
    QPoint rowOf(const QString& unitKey) const
    {
        return unitTree->visualRect(topLevelNode(unitTree, unitKey)).center();
    }
    void press(QPoint at)
    {
        QTest::mousePress(unitTree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(unitTree->viewport(), Qt::LeftButton, {}, at);
    }
    void click(const QString& unitKey)
    {
        pointAt(unitKey);
        press(rowOf(unitKey));
        settle();
    }

    bool moveOverLesson(QPoint at)
    {
        return QMetaObject::invokeMethod(hover, "SSLessonTree_MouseMove", Q_ARG(qint16, 0), Q_ARG(qint16, 0),
                                         Q_ARG(float, float(at.x())), Q_ARG(float, float(at.y())));
    }
    qint32 setting(const char* name) const { return window->property(name).value<qint32>(); }
    FloorScene scene() const;

    QWidget* window = nullptr;
    QObject* hover = nullptr; // the window's hover tracking, which takes the move handler
    QTreeView* unitTree = nullptr;
    QTreeView* lessonTree = nullptr;

private:
    Host m_host;
    std::unique_ptr<MenuCollection> m_course;
    UnitChoice m_units;
    std::unique_ptr<QObject> m_object;
};

// What the tool's window shows now, for the floor to show the same: read as the host's report
// reads it.
FloorScene Session::scene() const
{
    return tallyboard::floor::sceneFromReport(windowReport(window).toObject());
}

QString picturesFolder()
{
    return QStringLiteral(TALLYBOARD_SAMPLE_TOOLS_DIR "/Tallyboard/Gui");
}

QColor foreOf(const QModelIndex& node)
{
    return node.data(Qt::ForegroundRole).value<QBrush>().color();
}

QColor colorOf(qint32 value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// --- what the goals are checked against ---

// Each run's iterations and figure (seconds per iteration, or a ratio), by benchmark name.
std::map<std::string, std::vector<std::pair<benchmark::IterationCount, double>>> runs;

void record(const std::string& name, double value, const benchmark::State& state)
{
    if (state.iterations() > 0 && !state.error_occurred())
        runs[name].emplace_back(state.iterations(), value);
}

double perIteration(double total, const benchmark::State& state)
{
    return state.iterations() > 0 ? total / double(state.iterations()) : 0;
}

// The median of the runs with the most iterations: the repetitions, not the runs that only sized
// the iteration count.
std::optional<double> figure(const std::string& name)
{
    const auto found = runs.find(name);
    if (found == runs.end() || found->second.empty())
        return std::nullopt;
    benchmark::IterationCount most = 0;
    for (const auto& run : found->second)
        most = std::max(most, run.first);
    std::vector<double> means;
    for (const auto& run : found->second)
        if (run.first == most)
            means.push_back(run.second);
    std::sort(means.begin(), means.end());
    const std::size_t middle = means.size() / 2;
    return means.size() % 2 ? means[middle] : (means[middle - 1] + means[middle]) / 2;
}

std::string keyOf(const char* benchmark, CourseKind kind)
{
    return std::string(benchmark) + '/' + courseName(kind);
}

// --- 1. start-up ---

// The timed parts are functions of their own, never inlined, so that a profiler can collect just
// them: valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*timedClick*' ...
[[gnu::noinline]] std::pair<std::unique_ptr<QObject>, double> timedStart(ToolManager& manager,
                                                                         MenuCollection& course)
{
    const auto begin = Clock::now();
    auto object = startTool(manager, course);
    settle(); // the first paint of the shown window
    return {std::move(object), secondsSince(begin)};
}

// The floor's open: its window made (the pictures decoded, the trees filled), shown and painted.
[[gnu::noinline]] double timedFloorOpen(const FloorScene& scene)
{
    const auto begin = Clock::now();
    {
        FloorWindow floor(scene, picturesFolder());
        floor.show();
        settle();
    }
    const double seconds = secondsSince(begin);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return seconds;
}

// What the tool shows at its start, for the floor; null if it does not start.
std::optional<FloorScene> startScene(CourseKind kind)
{
    Session session(kind);
    return session.started() ? std::optional(session.scene()) : std::nullopt;
}

// Each iteration also opens the floor with the window the tool showed, so vs_floor compares the
// two under the same load. The floor's close is timed, the tool's is not: it is its smaller part.
void Startup(benchmark::State& state, CourseKind kind)
{
    const std::optional<FloorScene> scene = kind == CourseKind::FileLimit ? std::nullopt : startScene(kind);
    Host host;
    double total = 0;
    double floor = 0;
    double peak = 0;
    for (auto _ : state) {
        resetPeakResident();
        auto course = loadCourse(kind);
        QFile::remove(progressPath());
        auto [object, seconds] = timedStart(host.manager, *course);
        QWidget* window = toolWindow();
        const bool shown = object && window && window->isVisible() && !reportedError(host.manager);
        stopTool(std::move(object));
        if (!shown) {
            state.SkipWithError("the tool did not start");
            break;
        }
        state.SetIterationTime(seconds);
        total += seconds;
        peak = std::max(peak, peakResidentMiB());
        if (scene)
            floor += timedFloorOpen(*scene);
    }
    // The course's reading and the tool's start, with the course the host holds.
    state.counters["peak_MiB"] = peak;
    record(keyOf("Startup", kind), perIteration(total, state), state);
    if (floor > 0) {
        state.counters["floor_ms"] = benchmark::Counter(floor * 1e3, benchmark::Counter::kAvgIterations);
        state.counters["vs_floor"] = total / floor;
        record(keyOf("StartupRatio", kind), total / floor, state);
    }
}

// --- 2. choosing the largest unit, and 3. its baseline ---

// A node as the lesson tree holds it.
struct NodeCopy {
    QString key;
    QString text;
    QVariant fore;
    QVariant font;
    std::vector<NodeCopy> children;
};

std::vector<NodeCopy> copyOf(const QAbstractItemModel* model, const QModelIndex& parent)
{
    std::vector<NodeCopy> nodes;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        nodes.push_back({index.data(Qt::UserRole).toString(), index.data(Qt::DisplayRole).toString(),
                         index.data(Qt::ForegroundRole), index.data(Qt::FontRole), copyOf(model, index)});
    }
    return nodes;
}

std::vector<NodeCopy> copyOf(const QTreeView* tree)
{
    return copyOf(tree->model(), {});
}

void addNodes(QTreeWidgetItem* item, const NodeCopy& node)
{
    item->setText(0, node.text);
    item->setData(0, Qt::UserRole, node.key);
    item->setData(0, Qt::ForegroundRole, node.fore);
    item->setData(0, Qt::FontRole, node.font);
    for (const NodeCopy& child : node.children)
        addNodes(new QTreeWidgetItem(item), child); // owned by its parent
}

// What the tool's lesson tree shows after a click on the small and on the big unit.
struct LessonTreeCopy {
    std::vector<NodeCopy> big;
    std::vector<NodeCopy> small;
    QSize size;
    QFont font;
};

// Both clicks, checked: null when the lesson tree does not then hold the unit's lessons.
std::optional<LessonTreeCopy> clickBothUnits(Session& session)
{
    const UnitChoice& units = session.units();
    LessonTreeCopy copy;
    session.click(units.small);
    copy.small = copyOf(session.lessonTree);
    session.click(units.big);
    copy.big = copyOf(session.lessonTree);
    copy.size = session.lessonTree->size();
    copy.font = session.lessonTree->font();
    if (int(copy.small.size()) != units.smallLessons || int(copy.big.size()) != units.bigLessons)
        return std::nullopt;
    return copy;
}

void fillTree(QTreeWidget& tree, const std::vector<NodeCopy>& nodes)
{
    tree.setUpdatesEnabled(false);
    tree.clear();
    for (const NodeCopy& node : nodes)
        addNodes(new QTreeWidgetItem(&tree), node); // owned by the tree
    tree.setUpdatesEnabled(true);
}

// The seconds of the fill, and of the fill and its paint.
[[gnu::noinline]] std::pair<double, double> timedFill(QTreeWidget& tree, const std::vector<NodeCopy>& nodes)
{
    const auto begin = Clock::now();
    fillTree(tree, nodes);
    const double filled = secondsSince(begin);
    settle();
    return {filled, secondsSince(begin)};
}

// A bare QTreeWidget like the lesson tree, filled the way the tool fills it. It lies beyond the
// screen's right edge, where it is painted but never under the tool's pointer.
class BareTree {
public:
    explicit BareTree(const LessonTreeCopy& copy)
        : m_copy(copy)
    {
        m_tree.setHeaderHidden(true);
        m_tree.setFont(copy.font);
        m_tree.resize(copy.size);
        m_tree.move(QGuiApplication::primaryScreen()->geometry().right() + 100, 0);
        m_tree.show();
        settle();
    }

    // The small unit's nodes untimed, then the big unit's: the seconds of the fill and of it all.
    std::pair<double, double> fillBig()
    {
        fillTree(m_tree, m_copy.small);
        settle();
        return timedFill(m_tree, m_copy.big);
    }

private:
    const LessonTreeCopy& m_copy;
    QTreeWidget m_tree;
};

// The seconds of the press and release, and of them and the refilled lesson tree's paint.
[[gnu::noinline]] std::pair<double, double> timedClick(Session& session, QPoint at)
{
    const auto begin = Clock::now();
    session.press(at);
    const double pressed = secondsSince(begin);
    settle();
    return {pressed, secondsSince(begin)};
}

void splitCounters(benchmark::State& state, double handler, double total)
{
    state.counters["handler_ms"] = benchmark::Counter(handler * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["paint_ms"] =
        benchmark::Counter((total - handler) * 1e3, benchmark::Counter::kAvgIterations);
}

// Each iteration also fills the bare tree, so vs_baseline compares the two under the same load.
void UnitClick(benchmark::State& state, CourseKind kind)
{
    Session session(kind);
    const std::optional<LessonTreeCopy> copy =
        session.started() ? clickBothUnits(session) : std::optional<LessonTreeCopy>();
    if (!copy) {
        state.SkipWithError("a click did not fill the lesson tree with the unit's lessons");
        return;
    }
    BareTree bare(*copy);

    const UnitChoice& units = session.units();
    double total = 0;
    double handler = 0;
    double baseline = 0;
    for (auto _ : state) {
        session.click(units.small);
        session.pointAt(units.big);
        const auto [pressed, seconds] = timedClick(session, session.rowOf(units.big));
        state.SetIterationTime(seconds);
        total += seconds;
        handler += pressed;
        baseline += bare.fillBig().second;
    }
    splitCounters(state, handler, total);
    record(keyOf("UnitClick", kind), perIteration(total, state), state);
    if (baseline > 0) {
        state.counters["vs_baseline"] = total / baseline;
        record(keyOf("UnitClickRatio", kind), total / baseline, state);
    }
}

void UnitClickBaseline(benchmark::State& state, CourseKind kind)
{
    std::optional<LessonTreeCopy> copy;
    {
        Session session(kind);
        if (session.started())
            copy = clickBothUnits(session);
    }
    if (!copy) {
        state.SkipWithError("the tool's lesson tree could not be copied");
        return;
    }
    BareTree bare(*copy);

    double total = 0;
    double filling = 0;
    for (auto _ : state) {
        const auto [filled, seconds] = bare.fillBig();
        state.SetIterationTime(seconds);
        total += seconds;
        filling += filled;
    }
    splitCounters(state, filling, total);
    record(keyOf("UnitClickBaseline", kind), perIteration(total, state), state);
}

// --- 4. the lesson tree's paint ---

[[gnu::noinline]] double timedPaint(QWidget* viewport)
{
    const auto begin = Clock::now();
    viewport->repaint();
    return secondsSince(begin);
}

// The whole lesson tree painted again, showing the unit with the most lessons: the largest unit
// (255 lessons) of the largest course, the sample's unit of six lessons. Every lesson is open, so
// that both views are full of rows: with its lessons closed the sample's unit fills a quarter of
// the view, and the paint of a view grows with the rows in it, not with the unit.
void LessonTreePaint(benchmark::State& state, CourseKind kind)
{
    Session session(kind);
    if (session.started())
        session.click(session.units().big);
    if (!session.started() || session.lessonTree->model()->rowCount() != session.units().bigLessons) {
        state.SkipWithError("the unit's lessons are not shown");
        return;
    }
    QWidget* viewport = session.lessonTree->viewport();
    session.lessonTree->expandAll();
    settle();
    int rowsInView = 0;
    for (QModelIndex row = session.lessonTree->indexAt(QPoint(1, 1));
         row.isValid() && session.lessonTree->visualRect(row).top() < viewport->height();
         row = session.lessonTree->indexBelow(row))
        ++rowsInView;
    state.counters["rows_in_view"] = rowsInView;
    double total = 0;
    for (auto _ : state) {
        const double seconds = timedPaint(viewport);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["lessons"] = session.units().bigLessons;
    record(keyOf("LessonTreePaint", kind), perIteration(total, state), state);
}

// --- 5. a mouse move over the lessons, and 6. the cursor check ---

// A session whose lesson tree shows the largest unit, with the centres of two neighbouring lessons
// from the given row on. The top row is a case of its own: the view takes an extra size hint on
// every change of it.
struct LessonRows {
    QPoint first;
    QPoint second;
    QPersistentModelIndex firstNode;
    QPersistentModelIndex secondNode;
};

std::optional<LessonRows> showBigUnit(Session& session, int firstRow)
{
    if (!session.started())
        return std::nullopt;
    session.click(session.units().big);
    QTreeView* lessons = session.lessonTree;
    const int count = lessons->model()->rowCount();
    if (count != session.units().bigLessons || count < firstRow + 2)
        return std::nullopt;
    LessonRows rows;
    rows.firstNode = lessons->model()->index(firstRow, 0);
    rows.secondNode = lessons->model()->index(firstRow + 1, 0);
    rows.first = lessons->visualRect(rows.firstNode).center();
    rows.second = lessons->visualRect(rows.secondNode).center();
    return rows;
}

[[gnu::noinline]] double timedMove(Session& session, QPoint at)
{
    const auto begin = Clock::now();
    session.moveOverLesson(at);
    return secondsSince(begin);
}

[[gnu::noinline]] double timedTick(QObject* hover)
{
    const auto begin = Clock::now();
    QMetaObject::invokeMethod(hover, "tmrCursorCheck_Timer");
    return secondsSince(begin);
}

void LessonMouseMove(benchmark::State& state, CourseKind kind, int firstRow, const char* name)
{
    Session session(kind);
    const std::optional<LessonRows> rows = showBigUnit(session, firstRow);
    if (!rows) {
        state.SkipWithError("the largest unit's lessons are not shown");
        return;
    }
    const QColor hilite = colorOf(session.setting("HiLiteForeRGB"));
    const QColor firstFore = foreOf(rows->firstNode);
    session.moveOverLesson(rows->first);
    session.moveOverLesson(rows->second);
    settle();
    if (foreOf(rows->secondNode) != hilite || foreOf(rows->firstNode) != firstFore) {
        state.SkipWithError("the highlight does not follow the pointer");
        return;
    }

    double total = 0;
    double painting = 0;
    bool onFirst = false;
    for (auto _ : state) {
        onFirst = !onFirst;
        const double seconds = timedMove(session, onFirst ? rows->first : rows->second);
        const auto paintBegin = Clock::now();
        settle(); // the repaint the move asked for, outside the timed part
        painting += secondsSince(paintBegin);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["then_paint_us"] = benchmark::Counter(painting * 1e6, benchmark::Counter::kAvgIterations);
    record(keyOf(name, kind), perIteration(total, state), state);
}

void CursorCheckTick(benchmark::State& state, CourseKind kind)
{
    Session session(kind);
    const std::optional<LessonRows> rows = showBigUnit(session, 1);
    if (!rows) {
        state.SkipWithError("the largest unit's lessons are not shown");
        return;
    }
    QCursor::setPos(session.window->mapToGlobal(QPoint(-200, -200)));
    settle();
    const QColor hilite = colorOf(session.setting("HiLiteForeRGB"));
    const QColor fore = foreOf(rows->firstNode);
    session.moveOverLesson(rows->first);
    const bool lit = foreOf(rows->firstNode) == hilite;
    QMetaObject::invokeMethod(session.hover, "tmrCursorCheck_Timer");
    if (!lit || foreOf(rows->firstNode) != fore) {
        state.SkipWithError("the cursor check does not end the highlight");
        return;
    }

    double total = 0;
    for (auto _ : state) {
        session.moveOverLesson(rows->first); // a lesson to give its colours back
        settle();
        const double seconds = timedTick(session.hover);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    record(keyOf("CursorCheckTick", kind), perIteration(total, state), state);
}

// --- 7. the memory the tool takes in a host, against the floor's ---

// In a process of its own, so that neither finds what the other left: the KiB the host's process
// grows by, from just before the tool's CreateObject (or the floor's window) to its window shown
// on the largest course with unit 1.1 chosen. The floor shows that window from sceneFile.
int printResidentGrowth(const QString& what, const QString& sceneFile)
{
    qint64 before = -1;
    const auto measureBefore = [&before] {
        settle();
        before = residentKiB().value_or(-1);
    };
    qint64 after = -1;
    if (what == QLatin1String("tool")) {
        Session session(CourseKind::Largest, measureBefore);
        if (!session.started())
            return 1;
        session.click(FirstUnit);
        settle();
        after = residentKiB().value_or(-1);
    } else {
        Host host;
        const auto course = loadCourse(CourseKind::Largest);
        QFile file(sceneFile);
        const QJsonDocument scene = QJsonDocument::fromJson(file.open(QIODevice::ReadOnly) ? file.readAll() : "");
        if (!scene.isObject())
            return 1;
        measureBefore();
        FloorWindow floor(tallyboard::floor::sceneFromReport(scene.object()), picturesFolder());
        floor.show();
        settle();
        after = residentKiB().value_or(-1);
    }
    if (before < 0 || after < 0)
        return 1;
    std::printf("%lld\n", static_cast<long long>(after - before));
    return 0;
}

std::optional<double> residentGrowthMB(const QString& what, const QString& sceneFile)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--resident-growth"), what, sceneFile});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    bool ok = false;
    const qint64 kib = child.readAllStandardOutput().trimmed().toLongLong(&ok);
    return ok ? std::optional(double(kib) * 1024 / 1e6) : std::nullopt;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each iteration measures the tool and the floor in turn, three times; the figures are medians.
void ToolMemory(benchmark::State& state)
{
    std::optional<FloorScene> scene;
    {
        Session session(CourseKind::Largest);
        if (session.started()) {
            session.click(FirstUnit);
            if (session.lessonTree->model()->rowCount() > 0)
                scene = session.scene();
        }
    }
    QTemporaryDir folder;
    const QString sceneFile = folder.filePath(QStringLiteral("scene.json"));
    QFile file(sceneFile);
    if (!scene || !file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(tallyboard::floor::sceneToJson(*scene)).toJson()) < 0 || !file.flush()) {
        state.SkipWithError("the tool's window with unit 1.1 chosen could not be copied");
        return;
    }
    std::vector<double> tool;
    std::vector<double> floor;
    for (auto _ : state) {
        for (int run = 0; run < 3; ++run) {
            const std::optional<double> toolGrowth = residentGrowthMB(QStringLiteral("tool"), sceneFile);
            const std::optional<double> floorGrowth = residentGrowthMB(QStringLiteral("floor"), sceneFile);
            if (!toolGrowth || !floorGrowth) {
                state.SkipWithError("a memory measure did not run");
                return;
            }
            tool.push_back(*toolGrowth);
            floor.push_back(*floorGrowth);
        }
    }
    std::vector<double> above;
    for (std::size_t i = 0; i < tool.size(); ++i)
        above.push_back(tool[i] - floor[i]);
    state.counters["tool_MB"] = median(tool);
    state.counters["floor_MB"] = median(floor);
    state.counters["above_floor_MB"] = median(above);
    const auto [least, most] = std::minmax_element(above.begin(), above.end());
    state.counters["spread_MB"] = *most - *least;
    record("ToolMemoryAboveFloor", median(above), state);
}

// --- 8. a reload, against a fresh start's reading and fill ---

// The learner's file: the position and as many item records as a file holds, all in the unit.
void writeLearnerFile(const MenuCollection& course, const QString& unitKey)
{
    QList<tallyboard::ProgressRecord> records;
    for (int position = 1; position <= course.Count() && records.size() <= tallyboard::MaxItemRecords; ++position) {
        const MenuItem* item = course.itemAt(position);
        if (item->ItemType() == 2 && item->ToolId().startsWith(unitKey + u'.'))
            records.append({item->ToolId(), 46000.75 + position, double(30 * position)});
    }
    tallyboard::ProgressHeader header;
    header.PositionRecord = 2;
    for (qsizetype i = 1; i < records.size(); ++i)
        header.ItemRecord[i - 1] = qint16(i + 2);
    tallyboard::writeProgressFile(progressPath(), header, records);
}

[[gnu::noinline]] double timedReload(IResTalk2& tool)
{
    const auto begin = Clock::now();
    tool.Reload();
    return secondsSince(begin);
}

// A fresh tool's start on the same course and file: only the collection message, which reads the
// file and fills the trees, is timed.
[[gnu::noinline]] double timedFreshStart(MenuCollection& course)
{
    Host host;
    auto object = CreateObject(QStringLiteral("Tallyboard.CTallyboard"));
    auto* tool = qobject_cast<IResTalk*>(object.get());
    if (!tool || !tool->Init(&host.manager, ResID, false, 2, 0))
        return -1;
    tool->Message(progressPath());
    const auto begin = Clock::now();
    tool->Message(QVariant::fromValue<QObject*>(&course));
    const double seconds = secondsSince(begin);
    stopTool(std::move(object));
    return seconds;
}

// The largest unit chosen, the learner's file with records in it: each iteration reloads, and a
// fresh tool starts on the same course and file in the same iteration (vs_fresh_start).
void Reload(benchmark::State& state, CourseKind kind)
{
    Session session(kind);
    auto* tool = session.started() ? qobject_cast<IResTalk2*>(session.tool()) : nullptr;
    if (tool) {
        session.click(session.units().big);
        writeLearnerFile(session.course(), session.units().big);
    }
    if (!tool || session.lessonTree->model()->rowCount() != session.units().bigLessons) {
        state.SkipWithError("the unit's lessons are not shown");
        return;
    }
    double total = 0;
    double fresh = 0;
    for (auto _ : state) {
        const double seconds = timedReload(*tool);
        state.SetIterationTime(seconds);
        total += seconds;
        const double start = timedFreshStart(session.course());
        if (start < 0) {
            state.SkipWithError("a fresh tool did not start");
            return;
        }
        fresh += start;
    }
    if (session.lessonTree->model()->rowCount() != session.units().bigLessons) {
        state.SkipWithError("the reload did not keep the chosen unit");
        return;
    }
    record(keyOf("Reload", kind), perIteration(total, state), state);
    if (fresh > 0) {
        state.counters["fresh_start_ms"] = benchmark::Counter(fresh * 1e3, benchmark::Counter::kAvgIterations);
        state.counters["vs_fresh_start"] = total / fresh;
        record(keyOf("ReloadRatio", kind), total / fresh, state);
    }
}


// --- 9. a class's progress report ---

// A class of `learners` on the largest course, each file with as many records as a file holds,
// spread over unit 1 and the units after it.
QStringList writeClass(const QString& folder, int learners)
{
    QStringList files;
    for (int learner = 0; learner < learners; ++learner) {
        QList<tallyboard::ProgressRecord> records;
        for (int i = 0; i < tallyboard::MaxItemRecords; ++i) {
            const int unit = 1 + (learner + i) % 40;
            const QString key = unit == 1 ? QStringLiteral("1.1.%1.%2").arg(1 + (learner * 7 + i) % 255).arg(1 + i % 4)
                                          : QStringLiteral("1.%1.%2.%3").arg(unit).arg(1 + i % 3).arg(1 + i % 2);
            records.append({key, 46000.75 + i, double(20 * (i + learner % 9))});
        }
        tallyboard::ProgressHeader header;
        for (qsizetype i = 0; i < records.size(); ++i)
            header.ItemRecord[i] = qint16(i + 2);
        const QString file = QStringLiteral("%1/L%2/progress.dat").arg(folder).arg(learner);
        QDir().mkpath(QFileInfo(file).path());
        tallyboard::writeProgressFile(file, header, records);
        files << file;
    }
    return files;
}

struct ReportCost {
    double seconds = 0;
    double heldMB = 0; // the figures held once read
    double outputMB = 0;
};

// The whole report of a class, the page and the table made (counted, not kept: they go to a file
// in pieces), and what the figures hold.
[[gnu::noinline]] ReportCost timedClassReport(const QString& courseFile, const QStringList& files)
{
    const qint64 before = heapInUseKiB();
    const auto begin = Clock::now();
    ReportCost cost;
    {
        const tallyboard::report::Report report = tallyboard::report::readReport({courseFile, {}, files});
        cost.heldMB = double(heapInUseKiB() - before) / 1024;
        qint64 bytes = 0;
        const tallyboard::report::ByteSink count = [&](const QByteArray& piece) { bytes += piece.size(); };
        tallyboard::report::writeHtml(report, QLocale(), count);
        tallyboard::report::writeCsv(report, count);
        cost.outputMB = double(bytes) / (1024 * 1024);
    }
    cost.seconds = secondsSince(begin);
    return cost;
}

// A thousand learners, with a tenth of them in the same iteration as the baseline: per learner, the
// time and the memory held should stay as they are (linear in learners times items).
void ClassReport(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString courseFile = folder.filePath(QStringLiteral("course.json"));
    QFile course(courseFile);
    if (!course.open(QIODevice::WriteOnly) || course.write(tallyboard::sample::largestCourseJson()) < 0) {
        state.SkipWithError("the course could not be written");
        return;
    }
    course.close();
    const QStringList thousand = writeClass(folder.filePath(QStringLiteral("class")), 1000);
    const QStringList tenth = thousand.mid(0, 100);
    ReportCost whole, baseline;
    for (auto _ : state) {
        const ReportCost one = timedClassReport(courseFile, thousand);
        state.SetIterationTime(one.seconds);
        const ReportCost small = timedClassReport(courseFile, tenth);
        whole = one;
        baseline = small;
    }
    state.counters["held_MB"] = whole.heldMB;
    state.counters["output_MB"] = whole.outputMB;
    state.counters["tenth_s"] = baseline.seconds;
    state.counters["time_vs_tenth"] = (whole.seconds / 10) / baseline.seconds;
    state.counters["memory_vs_tenth"] = (whole.heldMB / 10) / baseline.heldMB;
    record("ClassReport", whole.seconds, state);
    record("ClassReportTime", (whole.seconds / 10) / baseline.seconds, state);
    record("ClassReportMemory", (whole.heldMB / 10) / baseline.heldMB, state);
    record("ClassReportHeld", whole.heldMB, state);
}

// --- the goals ---

enum class Unit { Seconds, Ratio, Megabytes };

// A goal's line: what, the figure, met or MISSED (bench/startup.sh prints its own the same way).
void printGoal(const char* what, std::optional<double> value, double limit, Unit unit)
{
    if (!value) {
        std::printf("  %-50s not measured\n", what);
        return;
    }
    const char* verdict = *value <= limit ? "met" : "MISSED";
    switch (unit) {
    case Unit::Ratio:
        std::printf("  %-50s %8.2f x      %s\n", what, *value, verdict);
        break;
    case Unit::Megabytes:
        std::printf("  %-50s %8.2f MB     %s\n", what, *value, verdict);
        break;
    case Unit::Seconds:
        std::printf("  %-50s %8.3f ms     %s\n", what, *value * 1e3, verdict);
        break;
    }
}

void reportGoals()
{
    struct Goal {
        const char* what;
        std::string key;
        double limit;
        Unit unit;
    };
    const std::string largest = courseName(CourseKind::Largest);
    const std::string sample = courseName(CourseKind::Sample);
    // The largest unit's paint against the sample's six lessons, both views full, measured in this run.
    const auto bigPaint = figure("LessonTreePaint/" + largest);
    const auto smallPaint = figure("LessonTreePaint/" + sample);
    if (bigPaint && smallPaint && *smallPaint > 0)
        runs["LessonTreePaintRatio"].emplace_back(1, *bigPaint / *smallPaint);
    const Goal goals[] = {
        {"unit click on the largest unit within 16 ms", "UnitClick/" + largest, 16e-3, Unit::Seconds},
        {"unit click within 0.75 times its baseline", "UnitClickRatio/" + largest, 0.75, Unit::Ratio},
        {"a full view of its lessons within 1.2 times six's", "LessonTreePaintRatio", 1.2, Unit::Ratio},
        {"a mouse move over the lessons under 0.05 ms", "LessonMouseMove/" + largest, 5e-5, Unit::Seconds},
        {"... over the top two lessons under 0.05 ms", "LessonMouseMoveTopRow/" + largest, 5e-5, Unit::Seconds},
        {"a cursor check tick under 0.05 ms", "CursorCheckTick/" + largest, 5e-5, Unit::Seconds},
        {"start-up on the largest course under 250 ms", "Startup/" + largest, 250e-3, Unit::Seconds},
        {"start-up within 1.3 times the floor's", "StartupRatio/" + largest, 1.3, Unit::Ratio},
        {"memory at most 2 MB above the floor's", "ToolMemoryAboveFloor", 2, Unit::Megabytes},
        {"a reload within 1.5 times a fresh start's", "ReloadRatio/" + largest, 1.5, Unit::Ratio},
        {"a class report: per learner within 1.2 x a tenth's", "ClassReportTime", 1.2, Unit::Ratio},
        {"... its memory per learner within 1.2 x a tenth's", "ClassReportMemory", 1.2, Unit::Ratio},
    };
    std::printf("\nGoals (largest course; the median of the repetitions):\n");
    for (const Goal& goal : goals)
        printGoal(goal.what, figure(goal.key), goal.limit, goal.unit);
    if (const auto seconds = figure("ClassReport"), held = figure("ClassReportHeld"); seconds && held)
        std::printf("  a class of 1,000 on the largest course: %.1f s, %.0f MB of figures held\n", *seconds, *held);
    std::printf("Click / baseline:\n");
    for (CourseKind kind : {CourseKind::Sample, CourseKind::Largest}) {
        const auto paired = figure(keyOf("UnitClickRatio", kind));
        const auto click = figure(keyOf("UnitClick", kind));
        const auto baseline = figure(keyOf("UnitClickBaseline", kind));
        std::printf("  %-14s", courseName(kind));
        if (paired)
            std::printf(" %5.2f x in the same iterations;", *paired);
        if (click && baseline)
            std::printf(" %5.2f x of the two benchmarks' figures", *click / *baseline);
        std::printf("\n");
    }
}

template <typename Function, typename... Arguments>
void add(const char* name, Function function, benchmark::TimeUnit unit, Arguments... arguments)
{
    for (CourseKind kind : {CourseKind::Sample, CourseKind::Largest})
        benchmark::RegisterBenchmark(keyOf(name, kind).c_str(), function, kind, arguments...)
            ->UseManualTime()
            ->Unit(unit);
}

} // namespace

int main(int argc, char** argv)
{
    // Always offscreen, and free of the developer's own Qt settings, like the tests.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_PLATFORMTHEME", "");
    // A memory measure of ToolMemory, in a process of its own.
    const bool measureChild = argc >= 3 && std::strcmp(argv[1], "--resident-growth") == 0;
    if (!measureChild)
        benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    QCoreApplication::addLibraryPath(QStringLiteral(TALLYBOARD_PLUGIN_DIR));
    CInfoRequestor::setToolsFolder(QStringLiteral(TALLYBOARD_SAMPLE_TOOLS_DIR));
    QCursor::setPos(-100, -100);
    if (measureChild)
        return printResidentGrowth(QString::fromLocal8Bit(argv[2]), argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // The baseline runs before the click, which reports its ratio to it.
    add("Startup", Startup, benchmark::kMillisecond);
    // The course file at its size limit: the unit tree's fill at its largest, once (seconds).
    benchmark::RegisterBenchmark(keyOf("Startup", CourseKind::FileLimit).c_str(), Startup, CourseKind::FileLimit)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    add("UnitClickBaseline", UnitClickBaseline, benchmark::kMillisecond);
    add("UnitClick", UnitClick, benchmark::kMillisecond);
    add("LessonTreePaint", LessonTreePaint, benchmark::kMillisecond);
    add("LessonMouseMove", LessonMouseMove, benchmark::kMicrosecond, 1, "LessonMouseMove");
    add("LessonMouseMoveTopRow", LessonMouseMove, benchmark::kMicrosecond, 0, "LessonMouseMoveTopRow");
    add("CursorCheckTick", CursorCheckTick, benchmark::kMicrosecond);
    add("Reload", Reload, benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ToolMemory/LargestCourse", ToolMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ClassReport/LargestCourse", ClassReport)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);

    benchmark::RunSpecifiedBenchmarks();
    reportGoals();
    benchmark::Shutdown();
    return 0;
}
