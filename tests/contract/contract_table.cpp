// Every call of the contract in every state the tool can be in, each from a fresh tool in a fresh
// host window, with only what the installed package gives a host. What each call did is written
// as the guide's table writes it, and compared with the guide's cell.
//   contract-table GUIDE TOOLS_FOLDER PROGRESS_FILE           checks the table of GUIDE
//   contract-table GUIDE TOOLS_FOLDER PROGRESS_FILE --print   prints the table as it is found
#include "CourseMenu.h"
#include "InfoRequester.h"

#include <tallyboard/Tallyboard.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QTemporaryDir>
#include <QtPlugin>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Each cell is measured on its own: outcome() builds a Host, lets a step from states() bring it
// into a state, runs one entry of calls(), and puts the difference between two Host::Seen
// snapshots into words. With --print, main() writes those phrases out as a table; otherwise it
// compares them with the cells tableOf() read from the guide. The names in both lists are also the
// keys into the guide's table, so a change to one must be made in both places. The tools folder is
// set through a static call rather than per host, so a Host puts it back when it ends.
Q_IMPORT_PLUGIN(InfoRequesterFactory)

namespace {

const QString ResID = QStringLiteral("Tallyboard");
const QString TableMark = QStringLiteral("<!-- the contract table -->");

// A manager that keeps the names of the calls the tool makes on it.
class RecordingManager : public QObject, public IToolManager {
    Q_OBJECT
    Q_INTERFACES(IToolManager)

public:
    // The form is held by a QPointer, so once a state has destroyed the main window GetMainForm()
    // gives null and not a dangling pointer.
    explicit RecordingManager(QWidget* mainForm)
        : m_mainForm(mainForm)
    {
    }
    void ReportShutdown(const QString&, float, float, float, float) override { calls << QStringLiteral("ReportShutdown"); }
    void RequestClose(const QString&) override { calls << QStringLiteral("RequestClose"); }
    void ReportError(const QString&, qint32 Code, const QString&) override
    {
        // The code becomes part of the recorded name and so of the guide's cell; the two texts are
        // dropped. The two getters record nothing, so a call that merely asks for the form or the
        // resource name leaves no trace in a cell.
        calls << QStringLiteral("ReportError %1").arg(Code);
    }
    QObject* GetMainForm() override { return m_mainForm; }
    QString GetMainResourceName() override { return QStringLiteral("ContractTable"); }

    QStringList calls;

private:
    QPointer<QWidget> m_mainForm;
};

struct Paths {
    QString tools;
    QString emptyTools; // a folder without the tool's skin, for an Init that fails
    QString progress;
};

// A host as the guide builds one: a main window with an MDI area, its manager, its menu data and
// the tool, InitType 0.
class Host {
public:
    // The members are built in the order they are declared: the manager needs the main window's
    // pointer, so main must stay declared before it.
    explicit Host(const Paths& paths)
        : m_paths(paths)
        , main(std::make_unique<QMainWindow>())
        , manager(std::make_unique<RecordingManager>(main.get()))
        , menu(std::make_unique<CourseMenu>())
    {
        main->setCentralWidget(new QMdiArea); // owned by the window
        main->resize(1200, 900);
        main->show();
        InfoRequester::setToolsFolder(paths.tools);
        tool = CreateObject(QStringLiteral("Tallyboard.CTallyboard"));
    }
    // The tool goes first, while the manager and menu it was given still exist; those two are
    // destroyed after this body. The folder is set back last so that no state's change reaches the
    // next host.
    ~Host()
    {
        tool.reset();
        main.reset();
        InfoRequester::setToolsFolder(m_paths.tools);
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Needs a live tool: after the release entry has reset it there is nothing to cast. seen()
    // therefore tests tool before it calls talk2().
    IResTalk& talk() const { return *qobject_cast<IResTalk*>(tool.get()); }
    IResTalk2& talk2() const { return *qobject_cast<IResTalk2*>(tool.get()); }
    // Gives 0 once the main window is gone, so `Init` in the state "parent gone" runs with a null
    // parent handle.
    WId parent() const { return main ? main->winId() : 0; }
    bool init() { return talk().Init(manager.get(), ResID, false, 0, parent()); }
    void start()
    {
        talk().Message(m_paths.progress);
        // Wrapped explicitly as QObject*, so the variant holds that type and not CourseMenu*.
        talk().Message(QVariant::fromValue<QObject*>(menu.get()));
    }

    // What can be seen of the tool and the host, before and after a call.
    struct Seen {
        qsizetype calls = 0;
        bool window = false;
        bool shown = false;
        bool hostEnabled = false;
        int units = 0;
    };
    // After a release the tool can't be asked for its window, so the pointer kept by keepWindow()
    // is used; being a QPointer, it reads null if the window was destroyed. With no window or no
    // unit tree, units stays 0, and with no main window hostEnabled is false.
    Seen seen() const
    {
        Seen now;
        now.calls = manager->calls.size();
        QWidget* window = tool ? talk2().window() : m_window.data();
        now.window = window != nullptr;
        now.shown = window && window->isVisible();
        now.hostEnabled = main && main->isEnabled();
        if (const auto* units = window ? window->findChild<QAbstractItemView*>(QStringLiteral("SSUnitTree")) : nullptr)
            now.units = units->model()->rowCount();
        return now;
    }
    // Must run before the tool is reset; otherwise seen() would find no window afterwards even if
    // one had survived.
    void keepWindow() { m_window = tool ? talk2().window() : nullptr; }

    const Paths& m_paths;
    std::unique_ptr<QMainWindow> main;
    std::unique_ptr<RecordingManager> manager;
    std::unique_ptr<CourseMenu> menu;
    std::unique_ptr<QObject> tool;

private:
    QPointer<QWidget> m_window; // the tool's, kept to see a release take it
};

using Step = std::function<void(Host&)>;

// The states, each reached from a fresh tool.
const std::vector<std::pair<QString, Step>>& states()
{
    static const std::vector<std::pair<QString, Step>> all{
        {QStringLiteral("made"), [](Host&) {}},
        {QStringLiteral("initialised"), [](Host& host) { host.init(); }},
        {QStringLiteral("Init failed"),
         [](Host& host) {
             // The empty folder is in force for this one Init only. It is set back before the call
             // under test, so an `Init` tried after the failure finds the skin again.
             InfoRequester::setToolsFolder(host.m_paths.emptyTools);
             host.init();
             InfoRequester::setToolsFolder(host.m_paths.tools);
         }},
        {QStringLiteral("started"),
         [](Host& host) {
             host.init();
             host.start();
         }},
        {QStringLiteral("hidden"),
         [](Host& host) {
             host.init();
             host.start();
             host.talk().Hide();
         }},
        {QStringLiteral("shown again"),
         [](Host& host) {
             host.init();
             host.start();
             host.talk().Hide();
             host.talk().Show();
         }},
        {QStringLiteral("shut down"),
         [](Host& host) {
             host.init();
             host.start();
             host.talk().Shutdown();
         }},
        {QStringLiteral("parent gone"),
         [](Host& host) {
             host.init();
             host.start();
             // The manager stays alive, so calls the tool makes on it after this are still
             // recorded.
             host.main.reset(); // the MDI area, and the tool's window in it, with it
         }},
        {QStringLiteral("collection gone"),
         [](Host& host) {
             host.init();
             host.start();
             host.menu.reset();
         }},
    };
    return all;
}

// The calls; one that gives back a value says so.
using Call = std::function<QString(Host&)>;

const std::vector<std::pair<QString, Call>>& calls()
{
    static const std::vector<std::pair<QString, Call>> all{
        {QStringLiteral("`Init`"), [](Host& host) { return host.init() ? QStringLiteral("true") : QStringLiteral("false"); }},
        {QStringLiteral("`Message(path)`"),
         [](Host& host) {
             host.talk().Message(host.m_paths.progress);
             return QString();
         }},
        {QStringLiteral("`Message(collection)`"),
         [](Host& host) {
             // Only the state "collection gone" gets here without a menu. The new one is kept in
             // the host, so it lives on after the call.
             if (!host.menu)
                 host.menu = std::make_unique<CourseMenu>(); // a new one: the old one is gone
             host.talk().Message(QVariant::fromValue<QObject*>(host.menu.get()));
             return QString();
         }},
        {QStringLiteral("`Message(nothing)`"),
         [](Host& host) {
             // An invalid QVariant, unlike the next entry, whose variant is valid and holds a null
             // QObject pointer.
             host.talk().Message(QVariant());
             return QString();
         }},
        {QStringLiteral("`Message(no object)`"),
         [](Host& host) {
             host.talk().Message(QVariant::fromValue<QObject*>(nullptr));
             return QString();
         }},
        {QStringLiteral("`Message(position)`"),
         [](Host& host) {
             host.talk().Message(QVariantList{QVariant(), 1500.0F, 3000.0F});
             return QString();
         }},
        {QStringLiteral("`Message(other)`"),
         [](Host& host) {
             host.talk().Message(42);
             return QString();
         }},
        {QStringLiteral("`Startup`"),
         [](Host& host) {
             host.talk().Startup();
             return QString();
         }},
        {QStringLiteral("`Move`"),
         [](Host& host) {
             host.talk().Move(1500, 3000, 9600, 7200);
             return QString();
         }},
        {QStringLiteral("`Show`"),
         [](Host& host) {
             host.talk().Show();
             return QString();
         }},
        {QStringLiteral("`Hide`"),
         [](Host& host) {
             host.talk().Hide();
             return QString();
         }},
        {QStringLiteral("`Shutdown`"),
         [](Host& host) {
             host.talk().Shutdown();
             return QString();
         }},
        {QStringLiteral("`Reload`"),
         [](Host& host) {
             host.talk2().Reload();
             return QString();
         }},
        {QStringLiteral("`DirectConnect`"),
         [](Host& host) { return QStringLiteral("%1").arg(host.talk().DirectConnect(nullptr, ResID)); }},
        {QStringLiteral("`ID`"),
         [](Host& host) {
             const QString id = host.talk().ID();
             // An empty answer is written as a pair of quotes, because outcome() takes an empty
             // string to mean that the call gives nothing back.
             return id == ResID ? QStringLiteral("ResID") : id.isEmpty() ? QStringLiteral("\"\"") : id;
         }},
        {QStringLiteral("`window`"),
         [](Host& host) { return host.talk2().window() ? QStringLiteral("the window") : QStringLiteral("null"); }},
        {QStringLiteral("`version`"),
         [](Host& host) {
             // The number is replaced by words when it matches the header's, so the guide's cell
             // need not change with each version. A mismatch shows the tool's own number.
             return host.talk2().version() == QLatin1String(TALLYBOARD_VERSION_STRING) ? QStringLiteral("the version")
                                                                                      : host.talk2().version();
         }},
        {QStringLiteral("release"),
         [](Host& host) {
             // The order matters: the window can be asked for only while the tool exists.
             host.keepWindow();
             host.tool.reset();
             return QString();
         }},
    };
    return all;
}

// Handling one event can post another, so the queue is run three times. This does not wait: a
// timer that isn't due yet has no effect on the cell.
void settle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

// What one call did in one state, as the guide's cell says it.
QString outcome(const Paths& paths, const Step& state, const Call& call)
{
    Host host(paths);
    // Outside the try below, so an error thrown while reaching the state is not written up as the
    // call's result.
    state(host);
    // Events left over from reaching the state are handled before the first snapshot; otherwise
    // their effects would be counted as the call's.
    settle();
    const Host::Seen before = host.seen();
    // The phrases are added in a fixed order, and the guide's cell must use the same one. An Init
    // that succeeds and brings up its window reads "returns true, shows the window".
    QStringList effects;
    try {
        const QString returned = call(host);
        if (!returned.isEmpty())
            effects << QStringLiteral("returns ") + returned;
    } catch (const AutomationError& error) {
        effects << QStringLiteral("throws %1").arg(error.number());
    }
    // Also reached after a throw, so a cell can hold both the error and what the call did before
    // or after it.
    settle();
    const Host::Seen after = host.seen();
    // Names are only ever appended, so the old count is the index of the first new one: with 2
    // before and 3 after, just entry 2 is added.
    for (qsizetype i = before.calls; i < after.calls; ++i)
        effects << host.manager->calls.at(i);
    // Only growth counts; a refill that ends with the same number of units, say 6 and 6, is not
    // mentioned.
    if (after.units > before.units)
        effects << QStringLiteral("fills the trees");
    // A visible window that is destroyed also stops being shown, so its cell reads "hides the
    // window, the window goes".
    if (after.shown != before.shown)
        effects << (after.shown ? QStringLiteral("shows the window") : QStringLiteral("hides the window"));
    if (before.window && !after.window)
        effects << QStringLiteral("the window goes");
    if (after.hostEnabled != before.hostEnabled)
        effects << (after.hostEnabled ? QStringLiteral("enables the host") : QStringLiteral("disables the host"));
    // The result is never empty, which main() relies on: a cell the guide lacks reads as empty and
    // so can't match.
    return effects.isEmpty() ? QStringLiteral("nothing") : effects.join(QStringLiteral(", "));
}

// Expects a row with a bar at both ends. Splitting "| a | b |" gives four parts, the outer two
// empty; dropping those leaves "a" and "b".
QStringList cellsOf(const QString& line)
{
    QStringList cells = line.trimmed().split(u'|');
    cells.removeFirst();
    cells.removeLast();
    for (QString& cell : cells)
        cell = cell.trimmed();
    return cells;
}

// The guide's table: its column names and each row's cells by call.
struct Table {
    QStringList columns;
    std::vector<QStringList> rows;
};

std::optional<Table> tableOf(const QString& guidePath)
{
    QFile file(guidePath);
    // Text mode turns CR LF into LF, so a line can equal the mark whichever line ends the guide
    // has.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // The whole line must equal the mark; spaces around it or other text on the line would hide
    // the table.
    const qsizetype mark = lines.indexOf(TableMark);
    if (mark < 0 || mark + 2 >= lines.size())
        return std::nullopt;
    Table table;
    table.columns = cellsOf(lines.at(mark + 1));
    for (qsizetype i = mark + 3; i < lines.size() && lines.at(i).startsWith(u'|'); ++i)
        table.rows.push_back(cellsOf(lines.at(i)));
    return table;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: contract-table GUIDE TOOLS_FOLDER PROGRESS_FILE [--print]\n");
        return 2;
    }
    // Qt is given the folder that holds the plug-in folder, not the plug-in folder itself: path()
    // drops the last part.
    QCoreApplication::addLibraryPath(QFileInfo(QStringLiteral(TALLYBOARD_PLUGIN_DIR)).path());
    // Must outlive every Host, since the folder is deleted with this object while paths keeps just
    // its name.
    QTemporaryDir empty;
    const Paths paths{QString::fromLocal8Bit(argv[2]), empty.path(), QString::fromLocal8Bit(argv[3])};
    const bool print = argc > 4 && QByteArray(argv[4]) == "--print";

    // The guide is not read in this mode, though its argument must still be given for the others
    // to keep their places.
    if (print) {
        QStringList header{QStringLiteral("Call")};
        for (const auto& state : states())
            header << state.first;
        // The mark, names and dashes come out in the layout tableOf() reads, so the output can be
        // pasted into the guide. The nine states and "Call" make ten columns and ten groups of
        // dashes.
        std::printf("%s\n| %s |\n|%s\n", qPrintable(TableMark), qPrintable(header.join(QStringLiteral(" | "))),
                    qPrintable(QStringLiteral("---|").repeated(header.size())));
        for (const auto& [name, call] : calls()) {
            QStringList row{name};
            for (const auto& state : states())
                row << outcome(paths, state.second, call);
            std::printf("| %s |\n", qPrintable(row.join(QStringLiteral(" | "))));
        }
        return 0;
    }

    const std::optional<Table> table = tableOf(QString::fromLocal8Bit(argv[1]));
    if (!table) {
        std::fprintf(stderr, "contract-table: %s has no table after \"%s\"\n", argv[1], qPrintable(TableMark));
        return 2;
    }
    int cells = 0;
    int wrong = 0;
    for (const auto& [name, call] : calls()) {
        // The name is captured through an initialiser because C++17 does not let a lambda capture
        // a structured binding directly. value(0) gives an empty string for a row without cells.
        const auto row = std::find_if(table->rows.begin(), table->rows.end(),
                                      [&name = name](const QStringList& cells) { return cells.value(0) == name; });
        if (row == table->rows.end()) {
            std::printf("the table has no row %s\n", qPrintable(name));
            ++wrong;
            continue;
        }
        for (const auto& [state, reach] : states()) {
            // Columns are found by name, so the guide may order them as it likes. The "Call"
            // column counts as 0 in both the header and the rows, which keeps the index valid for
            // either.
            const qsizetype column = table->columns.indexOf(state);
            // A missing column or a row that is too short gives an empty string, which is then
            // reported as a difference.
            const QString said = column < 0 ? QString() : row->value(column);
            const QString found = outcome(paths, reach, call);
            ++cells;
            if (said != found) {
                std::printf("%s in the state \"%s\": the guide says \"%s\", the tool does \"%s\"\n", qPrintable(name),
                            qPrintable(state), qPrintable(said), qPrintable(found));
                ++wrong;
            }
        }
    }
    std::printf("%d cells, %d as the guide says\n", cells, cells - wrong);
    // Exit code 1 means the guide and the tool differ; 2, used above, means the arguments or the
    // table were missing and nothing was compared.
    return wrong == 0 ? 0 : 1;
}

#include "contract_table.moc"
