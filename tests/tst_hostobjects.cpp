/*
 * Checks the host side of a tool contract with Qt Test: the manager that tools call back into, the
 * requester that answers paths and resources, the menu collection, the main window, and the
 * helpers for memory figures, JSON text and script lines. The tool tests keep two records, the
 * fake tool's string log and the manager's list of HostCall, and compare both with the expected
 * order. Refusals are compared as the error numbers errorOf returns for a lambda. The tools folder
 * and the selected resources are static state of CInfoRequestor, so the tests that change them
 * reset them when done.
 */
#include "ErrorOf.h"
#include "HostMainWindow.h"
#include "InfoRequestor.h"
#include "JsonText.h"
#include "MenuData.h"
#include "platform/MemberAccess.h"
#include "platform/User32.h"
#include "platform/WindowHandle.h"
#include "ProcessMemory.h"
#include "ScriptRunner.h"
#include "ToolManager.h"

#include <tallyboard/AutomationError.h>
#include <tallyboard/CreateObject.h>
#include <tallyboard/IClassFactory.h>
#include <tallyboard/IInfoRequest2.h>
#include <tallyboard/IInfoRequest3.h>
#include <tallyboard/IPathInfo.h>
#include <tallyboard/IResTalk.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenuBar>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace tallyboard;
using namespace Qt::StringLiterals;
using namespace tallyboard::testing;
using namespace tallyboard::host;

namespace tallyboard::host {

// QCOMPARE finds this overload through the namespace of HostCall, so it has to stay in that
// namespace to give readable failures. A shutdown report prints as ReportShutdown(Tally, 0, "",
// 1.5, 2, 3000, 4000). The caller frees the returned text.
char* toString(const HostCall& call)
{
    return QTest::toString(QStringLiteral("%1(%2, %3, \"%4\", %5, %6, %7, %8)")
                               .arg(call.call, call.ResID)
                               .arg(call.Code)
                               .arg(call.Text)
                               .arg(call.Left)
                               .arg(call.Top)
                               .arg(call.Width)
                               .arg(call.Height));
}

} // namespace tallyboard::host

namespace {

// A tool that writes down what it is asked, in a log that outlives it.
class FakeTool : public QObject, public IResTalk {
    Q_OBJECT
    Q_INTERFACES(IResTalk)

public:
    // Both pointers are borrowed. Shutdown still calls the manager and the destructor still
    // appends to the log, so neither may go before the tool does.
    FakeTool(QStringList* log, IToolManager* manager, const QString& resId)
        : m_log(log)
        , m_manager(manager)
        , m_resId(resId)
    {
    }
    ~FakeTool() override { m_log->append(QStringLiteral("destroyed")); }

    bool Init(QObject*, const QString&, bool, qint32, WId) override { return true; }
    // "close" makes the tool ask to be closed from inside a call, twice, as a busy tool may.
    void Message(const QVariant& Msg) override
    {
        // The begin and end entries bracket the call: a shutdown run from inside RequestClose
        // would show up between them.
        m_log->append(QStringLiteral("Message begin"));
        if (Msg.toString() == QLatin1String("close")) {
            // The manager may only note these requests. Were the tool destroyed here, the second
            // request and the closing log entry would read members of a dead object.
            m_manager->RequestClose(m_resId);
            m_manager->RequestClose(m_resId);
        }
        m_log->append(QStringLiteral("Message end"));
    }
    void Shutdown() override
    {
        m_log->append(QStringLiteral("Shutdown"));
        // Reported before the throw below, so a failing shutdown still delivers its position to
        // the manager first.
        m_manager->ReportShutdown(m_resId, 10, 20, 300, 400);
        if (failure)
            throw *failure;
    }
    void Startup() override {}
    void Show() override {}
    void Hide() override {}
    qint32 DirectConnect(QObject*, const QString&) override { return 0; }
    void Move(float, const QVariant&, const QVariant&, const QVariant&) override {}
    QString ID() const override { return m_resId; }

    // While empty, Shutdown returns normally. A test sets it before handing the tool to the
    // manager.
    std::optional<AutomationError> failure;

private:
    QStringList* m_log;
    IToolManager* m_manager;
    QString m_resId;
};

// Looks through the plugins linked into the executable for the class name in their metadata. The
// result is the plugin's shared root object, which the caller must not delete. It is null when no
// name matches or the object does not implement IClassFactory.
IClassFactory* staticFactoryNamed(const char* className)
{
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins())
        if (plugin.metaData().value(QLatin1String("className")).toString() == QLatin1String(className))
            return qobject_cast<IClassFactory*>(plugin.instance());
    return nullptr;
}

// Sets just the two members the tests depend on: ToolId, the key a collection finds the item by,
// and the seconds that Completed compares.
std::unique_ptr<MenuItem> menuItem(const QString& toolId, double totalSeconds = 0)
{
    auto item = std::make_unique<MenuItem>();
    item->setToolId(toolId);
    item->setTotalSeconds(totalSeconds);
    return item;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills a table, and the slot of the same name without the ending runs once for each row.
class TestHostObjects : public QObject {
    Q_OBJECT

private slots:
    void managerRecordsEveryCallInOrder()
    {
        ToolManager manager;
        QSignalSpy spy(&manager, &ToolManager::called);
        IToolManager& contract = manager;
        // The calls go through the interface, as a tool would make them, and no tool is attached:
        // a request for an unknown name must still be recorded.
        contract.ReportError(QStringLiteral("Tally"), 53, QStringLiteral("no skin file"));
        contract.RequestClose(QStringLiteral("Nobody"));
        contract.ReportShutdown(QStringLiteral("Tally"), 1.5f, 2, 3000, 4000);

        // Fields left out of an entry take their defaults, so RequestClose is expected to carry no
        // code, text or position.
        const QList<HostCall> expected = {
            {QStringLiteral("ReportError"), QStringLiteral("Tally"), 53, QStringLiteral("no skin file")},
            {QStringLiteral("RequestClose"), QStringLiteral("Nobody")},
            {QStringLiteral("ReportShutdown"), QStringLiteral("Tally"), 0, {}, 1.5f, 2, 3000, 4000},
        };
        QCOMPARE(manager.calls(), expected);
        QCOMPARE(spy.count(), 3);
        // The signal must carry the same call as the list holds at that place, so a listener and a
        // later reader of calls() see the same thing.
        for (int i = 0; i < spy.count(); ++i)
            QCOMPARE(spy.at(i).at(0).value<HostCall>(), expected.at(i));
    }

    void managerAnswersWithMainFormAndResourceName()
    {
        // Held by pointer so that the window can be destroyed while the manager still refers to
        // it.
        auto window = std::make_unique<QWidget>();
        ToolManager manager(window.get());
        QCOMPARE(manager.GetMainForm(), window.get());
        QCOMPARE(manager.GetMainResourceName(), QStringLiteral("Resource"));
        manager.setMainResourceName(QStringLiteral("Spanish"));
        QCOMPARE(manager.GetMainResourceName(), QStringLiteral("Spanish"));

        QWidget other;
        manager.setMainForm(&other);
        QCOMPARE(manager.GetMainForm(), &other);
        manager.setMainForm(window.get());
        // The manager is not told that its main form is gone. It has to notice the deletion itself
        // and answer null rather than a dangling pointer.
        window.reset();
        QCOMPARE(manager.GetMainForm(), nullptr);
    }

    void requestCloseShutsTheToolDownAfterItsCall()
    {
        QStringList log;
        ToolManager manager;
        auto owned = std::make_unique<FakeTool>(&log, &manager, QStringLiteral("Tally"));
        // Ownership moves to the manager in the next step. This plain pointer stays valid only
        // until the tool is released, and is not dereferenced after that.
        FakeTool* tool = owned.get();
        manager.attachTool(std::move(owned));
        QCOMPARE(manager.toolResId(), QStringLiteral("Tally"));
        QSignalSpy released(&manager, &ToolManager::toolReleased);

        tool->Message(QStringLiteral("close"));
        // Both requests have been made by now, yet the log has no Shutdown and the tool is still
        // attached: closing waits until the tool's own call has returned.
        QCOMPARE(log, (QStringList{"Message begin", "Message end"}));
        QCOMPARE(manager.tool(), tool);

        // Runs the event loop until the deferred close has happened.
        QTRY_COMPARE(released.count(), 1);
        // Two requests lead to one Shutdown and one destruction, in that order. The call list
        // below still keeps both requests, followed by the single report the tool made while
        // shutting down.
        QCOMPARE(log, (QStringList{"Message begin", "Message end", "Shutdown", "destroyed"}));
        QCOMPARE(manager.tool(), nullptr);
        const QList<HostCall> expected = {
            {QStringLiteral("RequestClose"), QStringLiteral("Tally")},
            {QStringLiteral("RequestClose"), QStringLiteral("Tally")},
            {QStringLiteral("ReportShutdown"), QStringLiteral("Tally"), 0, {}, 10, 20, 300, 400},
        };
        QCOMPARE(manager.calls(), expected);
    }

    void requestCloseForAnotherToolLeavesTheToolAttached()
    {
        // Declared before the manager and so destroyed after it. The tool is still attached when
        // the test ends, and its destructor writes to this log.
        QStringList log;
        ToolManager manager;
        manager.attachTool(std::make_unique<FakeTool>(&log, &manager, QStringLiteral("Tally")));
        QSignalSpy released(&manager, &ToolManager::toolReleased);

        // Differs from the attached name only in case, which must be enough not to match.
        manager.RequestClose(QStringLiteral("tally"));
        manager.RequestClose(QStringLiteral("Other"));
        // Delivers the events already posted, so that a close wrongly posted by either request
        // would show in the checks below.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(released.count(), 0);
        QVERIFY(manager.tool());
        QVERIFY(log.isEmpty());
        QCOMPARE(manager.calls().size(), 2);
        QCOMPARE(manager.calls().at(1).ResID, QStringLiteral("Other"));
    }

    void failedShutdownIsRecordedAndTheToolReleased()
    {
        QStringList log;
        ToolManager manager;
        auto tool = std::make_unique<FakeTool>(&log, &manager, QStringLiteral("Tally"));
        tool->failure = AutomationError(75, QStringLiteral("progress file is read-only"));
        // The name is given explicitly here. The earlier close test leaves it out and still reads
        // "Tally" from toolResId().
        manager.attachTool(std::move(tool), QStringLiteral("Tally"));
        QSignalSpy released(&manager, &ToolManager::toolReleased);

        manager.RequestClose(QStringLiteral("Tally"));
        QTRY_COMPARE(released.count(), 1);
        QCOMPARE(manager.tool(), nullptr);
        // The error thrown by Shutdown must not keep the manager from destroying the tool.
        QCOMPARE(log, (QStringList{"Shutdown", "destroyed"}));
        // The manager adds this entry itself, with the number and text of the error it caught. It
        // comes last because the tool sent its ReportShutdown before throwing.
        QCOMPARE(manager.calls().constLast(),
                 (HostCall{QStringLiteral("ShutdownFailed"), QStringLiteral("Tally"), 75,
                           QStringLiteral("progress file is read-only")}));
    }

    void attachToolRefusesWhatIsNoTool()
    {
        ToolManager manager;
        // A null pointer and an object without the tool interface are refused with different
        // numbers, 424 and 13, and neither leaves anything attached.
        QCOMPARE(errorOf([&] { manager.attachTool(nullptr); }), 424);
        QCOMPARE(errorOf([&] { manager.attachTool(std::make_unique<QObject>()); }), 13);
        QCOMPARE(manager.tool(), nullptr);
    }

    void requesterIsCreatedByItsIdentifier()
    {
        IClassFactory* factory = staticFactoryNamed("InfoRequestorFactory");
        QVERIFY(factory);
        // Expected to be true while no requester is alive, false once one is created, and true
        // again after it is destroyed. A requester left over from an earlier test would already
        // fail here.
        QVERIFY(factory->CanUnloadNow());

        std::unique_ptr<QObject> requester = CreateObject(QStringLiteral("InfoRequest.CInfoRequestor"));
        // One object has to answer for all three interfaces, each reached by a cast from QObject
        // without knowing the concrete class.
        QVERIFY(qobject_cast<IInfoRequest2*>(requester.get()));
        QVERIFY(qobject_cast<IPathInfo*>(requester.get()));
        QVERIFY(qobject_cast<IInfoRequest3*>(requester.get()));
        QVERIFY(!factory->CanUnloadNow());
        requester.reset();
        QVERIFY(factory->CanUnloadNow());
    }

    void requesterAnswersToolPaths_data()
    {
        // Every expected path ends in one slash and holds no double slash, whether the sub-folder
        // is empty, the setting already ends in a slash, or the setting is the root itself.
        QTest::addColumn<QString>("toolsFolder");
        QTest::addColumn<QString>("toolName");
        QTest::addColumn<QString>("subFolder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sub-folder") << "/opt/course/tools"
                                    << "Tallyboard"
                                    << "Skins"
                                    << "/opt/course/tools/Tallyboard/Skins/";
        QTest::newRow("no sub-folder") << "/opt/course/tools"
                                       << "Tallyboard"
                                       << ""
                                       << "/opt/course/tools/Tallyboard/";
        QTest::newRow("setting ends in a slash") << "/opt/course/tools/"
                                                 << "Tallyboard"
                                                 << "Skins"
                                                 << "/opt/course/tools/Tallyboard/Skins/";
        QTest::newRow("root folder") << "/"
                                     << "Tallyboard"
                                     << ""
                                     << "/Tallyboard/";
    }
    void requesterAnswersToolPaths()
    {
        QFETCH(QString, toolsFolder);
        QFETCH(QString, toolName);
        QFETCH(QString, subFolder);
        QFETCH(QString, expected);
        // The setting belongs to the class, not to an object, so it reaches a requester that is
        // created by identifier afterwards.
        CInfoRequestor::setToolsFolder(toolsFolder);
        const std::unique_ptr<QObject> requester = CreateObject(QStringLiteral("InfoRequest.CInfoRequestor"));
        QCOMPARE(qobject_cast<IPathInfo*>(requester.get())->GetToolPath(toolName, subFolder), expected);
        // An empty setting brings back the default folder, which the next test relies on.
        CInfoRequestor::setToolsFolder({});
    }

    void requesterToolPathDefaultsAndRefusals()
    {
        CInfoRequestor requester;
        // With no tools folder set, the path starts from "tools" beside the executable.
        QCOMPARE(requester.GetToolPath(QStringLiteral("Tallyboard"), {}),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/tools/Tallyboard/"));
        // A sub-folder does not make up for a missing tool name: the call fails with 5 instead of
        // answering a path without the tool's part.
        QCOMPARE(errorOf([&] { requester.GetToolPath({}, QStringLiteral("Skins")); }), 5);
    }

    void requesterRecordsSelectedResources()
    {
        // The list is shared by all requesters, so anything recorded earlier has to go before the
        // exact comparison below.
        CInfoRequestor::clearSelectedResources();
        const std::unique_ptr<QObject> first = CreateObject(QStringLiteral("InfoRequest.CInfoRequestor"));
        const std::unique_ptr<QObject> second = CreateObject(QStringLiteral("InfoRequest.CInfoRequestor"));
        QVERIFY(qobject_cast<IPathInfo*>(first.get())
                    ->SelectResources(QStringLiteral("Spanish"), QStringLiteral("/opt/res")));
        // A second object adds to the same list, after the first one's entry. An empty folder is
        // accepted and recorded as it is.
        QVERIFY(qobject_cast<IPathInfo*>(second.get())->SelectResources(QStringLiteral("French"), {}));
        const QList<ResourceSelection> expected = {{QStringLiteral("Spanish"), QStringLiteral("/opt/res")},
                                                   {QStringLiteral("French"), {}}};
        QVERIFY(CInfoRequestor::selectedResources() == expected);
        CInfoRequestor::clearSelectedResources();
        QVERIFY(CInfoRequestor::selectedResources().isEmpty());
    }

    void collectionFindsItemsByPositionAndKey()
    {
        MenuCollection collection;
        for (const char* key : {"1.1", "1.1.1", "1.1.1.1"})
            collection.add(menuItem(QString::fromLatin1(key)));
        const ICollection& contract = collection;
        QCOMPARE(contract.Count(), 3);
        // Positions count from 1, so the three items are at 1, 2 and 3.
        QCOMPARE(readMember(contract.Item(1), "ToolId"), QVariant(QStringLiteral("1.1")));
        QCOMPARE(readMember(contract.Item(3), "ToolId"), QVariant(QStringLiteral("1.1.1.1")));
        // The type of the argument decides the lookup: a number is a position, a string is a key.
        // Both ways must lead to the same object.
        QCOMPARE(contract.Item(QStringLiteral("1.1.1")), contract.Item(2));

        // With three items, 0, 4 and -1 all fall outside 1 to 3 and give 9, whereas an unknown key
        // gives 5.
        for (int position : {0, 4, -1})
            QCOMPARE(errorOf([&] { contract.Item(position); }), 9);
        // Keys are compared exactly: "1.1 " with its trailing space does not find "1.1".
        for (const char* key : {"1.1 ", "1.1.2", ""})
            QCOMPARE(errorOf([&] { contract.Item(QString::fromLatin1(key)); }), 5);
        QCOMPARE(errorOf([&] { collection.add(menuItem(QStringLiteral("1.1.1"))); }), 5);
        QCOMPARE(errorOf([&] { collection.add(nullptr); }), 424);
        // The refused additions, a duplicate key and a null item, must leave the collection as it
        // was.
        QCOMPARE(contract.Count(), 3);

        // A key changed after the item was added is the key it is found by.
        writeMember(contract.Item(2), "ToolId", QStringLiteral("1.1.2"));
        QCOMPARE(contract.Item(QStringLiteral("1.1.2")), contract.Item(2));
        QCOMPARE(errorOf([&] { contract.Item(QStringLiteral("1.1.1")); }), 5);
        QCOMPARE(errorOf([&] { collection.add(menuItem(QStringLiteral("1.1.2"))); }), 5);
        // The old key is free again once its item has been renamed, so the new item is accepted
        // and goes to the end, at position 4.
        collection.add(menuItem(QStringLiteral("1.1.1")));
        QCOMPARE(contract.Item(QStringLiteral("1.1.1")), contract.Item(4));
    }

    void collectionOwnsItsItems()
    {
        auto collection = std::make_unique<MenuCollection>();
        collection->add(menuItem(QStringLiteral("1.1")));
        // A QPointer turns null when its object is deleted, which makes the item's end visible
        // after the collection is gone.
        const QPointer<QObject> item = collection->Item(1);
        collection.reset();
        QVERIFY(item.isNull());
    }

    void menuItemMembersAreReachedByName()
    {
        QStringList names;
        const QMetaObject* meta = &MenuItem::staticMetaObject;
        // Starting at propertyOffset() skips what QObject brings along, such as objectName. The
        // comparison includes the order of declaration, so adding or moving a property means
        // changing the list below.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
            names.append(QString::fromLatin1(meta->property(i).name()));
        QCOMPARE(names, (QStringList{"IndexKey", "ToolId", "Title", "ItemType", "TotalSeconds", "LastDate",
                                     "Entered", "TotalMinutes"}));

        MenuItem item;
        const QDateTime when(QDate(2026, 11, 2), QTime(18, 30));
        writeMember(&item, "LastDate", when);
        writeMember(&item, "TotalMinutes", 7);
        QCOMPARE(item.LastDate(), when);
        QCOMPARE(readMember(&item, "TotalMinutes"), QVariant(7));
    }

    void completedComparesStudyTimeWithTheMinimum_data()
    {
        QTest::addColumn<double>("totalSeconds");
        QTest::addColumn<int>("minSeconds");
        QTest::addColumn<bool>("completed");
        // The limit is inclusive and the seconds are not rounded: 59.5 falls short of 60, while
        // 60.0 meets it. A minimum of 0 is met without any study.
        QTest::newRow("just short") << 59.5 << 60 << false;
        QTest::newRow("exactly the minimum") << 60.0 << 60 << true;
        QTest::newRow("more") << 95.0 << 60 << true;
        QTest::newRow("nothing needed") << 0.0 << 0 << true;
        QTest::newRow("never studied") << 0.0 << 1 << false;
    }
    void completedComparesStudyTimeWithTheMinimum()
    {
        QFETCH(double, totalSeconds);
        QFETCH(int, minSeconds);
        QFETCH(bool, completed);
        const auto item = menuItem(QStringLiteral("1.1.1.1"), totalSeconds);
        QCOMPARE(item->Completed(short(minSeconds)), completed);
        // The same question asked by name must give the same answer. The argument is wrapped as a
        // short, the type the direct call passes.
        QCOMPARE(callMember(item.get(), "Completed", {QVariant::fromValue(short(minSeconds))}),
                 QVariant(completed));
    }

    void mainWindowOffersItsMdiArea()
    {
        HostMainWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Tallyboard host"));
        QVERIFY(window.mdiArea());
        QCOMPARE(window.centralWidget(), window.mdiArea());
        QVERIFY(window.findChild<QMenuBar*>());
        QVERIFY(window.findChild<QStatusBar*>());
        // How a tool finds where to embed itself.
        QCOMPARE(FindWindowEx(hwndOf(&window), 0, QStringLiteral("MDIClient"), std::nullopt),
                 hwndOf(window.mdiArea()));
    }

    // The resident size counts the pages written, not those only reserved; the heap in use counts both
    // while they are held. Other threads allocate meanwhile: a tenth of a block is left for them.
    void memoryFiguresFollowBlocksInUse()
    {
        // 64 MiB, or 65536 KiB. Nine tenths of that, rounded down, makes Least 58982 KiB.
        constexpr std::size_t Block = std::size_t(64) << 20;
        constexpr qint64 BlockKiB = Block / 1024;
        constexpr qint64 Least = BlockKiB * 9 / 10;
        const std::optional<qint64> residentBefore = residentKiB();
        const qint64 heapBefore = heapInUseKiB();
        // Plain new leaves the characters uninitialised, so the pages stay untouched.
        // std::make_unique<char[]> would zero them and make the whole block resident.
        std::unique_ptr<char[]> reserved(new char[Block]);
        reserved[0] = 1; // one page, so that the block is used and cannot be left out
        const std::optional<qint64> residentReserved = residentKiB();
        const qint64 heapReserved = heapInUseKiB();
        // Filling the vector with ones writes to every page, which is what makes this block count
        // as resident.
        auto written = std::make_unique<std::vector<char>>(Block, char(1));
        const std::optional<qint64> residentWritten = residentKiB();
        const qint64 heapWritten = heapInUseKiB();
        // Reading both blocks after the figures are taken keeps them in use until then.
        QCOMPARE(reserved[0], char(1));
        QCOMPARE(written->back(), char(1));
        reserved.reset();
        written.reset();
        const qint64 heapAfter = heapInUseKiB();

        // The resident size may be unavailable, so all three values are checked before they are
        // dereferenced for the message.
        QVERIFY(residentBefore && residentReserved && residentWritten);
        const QString figures = QStringLiteral("resident %1 -> %2 -> %3 KiB, heap %4 -> %5 -> %6 -> %7 KiB")
                                    .arg(*residentBefore)
                                    .arg(*residentReserved)
                                    .arg(*residentWritten)
                                    .arg(heapBefore)
                                    .arg(heapReserved)
                                    .arg(heapWritten)
                                    .arg(heapAfter);
        // AddressSanitizer writes the shadow of a new block, an eighth of its size.
        QVERIFY2(*residentReserved - *residentBefore < BlockKiB / 4, qPrintable(figures));
        // Only the written block may account for this growth, since the reserved one was already
        // there at the previous reading.
        QVERIFY2(*residentWritten - *residentReserved >= Least, qPrintable(figures));
        QVERIFY2(heapReserved - heapBefore >= Least && heapWritten - heapReserved >= Least,
                 qPrintable(figures));
        // Both blocks have been freed, so the heap must shrink by at least 117964 of their 131072
        // KiB.
        QVERIFY2(heapWritten - heapAfter >= 2 * Least, qPrintable(figures));
    }

    // The report's writer gives QJsonDocument's own text, byte for byte.
    void jsonTextWritesWhatQJsonDocumentWrites_data()
    {
        QTest::addColumn<QJsonValue>("value");
        const auto object = [](const char* key, const QJsonValue& value) {
            return QJsonObject{{QLatin1String(key), value}};
        };
        QTest::newRow("empty object") << QJsonValue(QJsonObject());
        QTest::newRow("empty array") << QJsonValue(QJsonArray());
        // Mixes whole numbers, fractions and a very large value, because the two writers must
        // agree on when to use a decimal point or an exponent. 2 to the power of 53 is the end of
        // the range in which a double holds every whole number.
        QTest::newRow("scalars") << QJsonValue(QJsonArray{true, false, QJsonValue::Null, 0, -42,
                                                          qint64(1) << 53, 142.5, -0.001, 1e300});
        QTest::newRow("escapes")
            << QJsonValue(object("text", QStringLiteral("quote \" backslash \\ tab \t line \n cr \r "
                                                        "feed \f back \b bell \a unit \x1f slash /")));
        QTest::newRow("beyond ASCII") << QJsonValue(object("Lecci\u00f3n", QStringLiteral("\u00e9t\u00e9 \u65e5 \U0001F600")));
        // QJsonObject keeps its keys sorted, so "a" comes out before "b" although it is inserted
        // second.
        QTest::newRow("nesting") << QJsonValue(QJsonObject{
            {QStringLiteral("b"), QJsonArray{QJsonObject{}, QJsonArray{QJsonArray{1}}, QJsonObject{{"x", 1}}}},
            {QStringLiteral("a"), QJsonObject{{"inner", QJsonArray{QStringLiteral("one")}}}}});
    }

    void jsonTextWritesWhatQJsonDocumentWrites()
    {
        QFETCH(QJsonValue, value);
        JsonText out;
        out.value(value);
        // A QJsonDocument takes only an object or an array at its top level, so each row's value
        // is one of the two.
        const QJsonDocument document =
            value.isObject() ? QJsonDocument(value.toObject()) : QJsonDocument(value.toArray());
        QCOMPARE(out.bytes(), document.toJson(QJsonDocument::Indented));
    }

    // Every step, written as the soak run writes its scripts, reads back as the same line.
    void scriptLinesReadBackAsWritten_data()
    {
        QTest::addColumn<QString>("line");
        // Each line must be in the exact form scriptLine() writes, since the comparison is on the
        // text. That covers the doubled and trailing spaces of a message as well as the form of
        // numbers such as 1e+300. The line also serves as the name of its row.
        for (const char* line :
             {"click unit 1.1", "click lesson 1.1.2.3", "hover unit 1.2", "hover lesson 1.2.1", "hover window 3 -4",
              "hover exit", "leave", "press exit", "close", "key unit Shift+Tab", "key lesson Down", "press key Shift+Tab",
              "message text  two  spaces kept ", "message position 1170 -2.25", "message empty",
              "message number 1e+300", "message collection", "move 1", "move 1 2 9600 7200", "show", "hide",
              "startup", "shutdown", "wait 250", "wait for writer/done", "report out/report.json", "screenshot picture.png"})
            QTest::newRow(line) << QString::fromUtf8(line);
    }

    void scriptLinesReadBackAsWritten()
    {
        QFETCH(QString, line);
        const QList<ScriptStep> steps = parseScript(line);
        // One line has to give exactly one step. The check also protects first(), which needs a
        // list that is not empty.
        QCOMPARE(steps.size(), 1);
        QCOMPARE(scriptLine(steps.first()), line);
    }

    void jsonTextWritesMembersInTheirOrder()
    {
        JsonText out;
        out.beginObject();
        // Keys written one by one keep the order of the calls, so "zebra" stays ahead of "apple",
        // unlike in a QJsonObject.
        out.key("zebra"_L1);
        out.value(1.5);
        out.key("apple"_L1);
        out.beginArray();
        out.value(qint64(2));
        // JSON has no notation for NaN, so null is expected in its place.
        out.value(std::numeric_limits<double>::quiet_NaN());
        out.endArray();
        out.endObject();
        QCOMPARE(out.bytes(), QByteArray("{\n    \"zebra\": 1.5,\n    \"apple\": [\n        2,\n        null\n    ]\n}\n"));
    }
};

// With Qt Widgets in use this creates a QApplication, which the tests that build widgets need. The
// moc file is included after it because the classes with Q_OBJECT are defined in this source file
// rather than in a header.
QTEST_MAIN(TestHostObjects)
#include "tst_hostobjects.moc"
