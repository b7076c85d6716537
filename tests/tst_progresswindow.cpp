// The tool's main job through its plug-in: the learner's progress read onto the menu items, the
// two trees, choosing units and lessons, and hover highlighting.
#include "model/ProgressFile.h"
#include "TestFiles.h"
#include "ToolFixture.h"
#include "TreeNodeOf.h"

#include <tallyboard/IResTalk2.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QMouseEvent>
#include <QScrollBar>

#include <cstdio>
#include <QTreeView>

using namespace tallyboard;
using namespace tallyboard::testing;

namespace {

const QByteArray SmallCourse = R"({"title": "Test course", "items": [
  {"ToolId": "1.1", "ItemType": 1, "Title": "One"},
  {"ToolId": "1.1.1", "ItemType": 0, "Title": "Hello", "TotalMinutes": 75},
  {"ToolId": "1.1.1.1", "ItemType": 2, "Title": "Vocabulary"},
  {"ToolId": "1.1.1.2", "ItemType": 2, "Title": "Dialogue"},
  {"ToolId": "1.1.2", "ItemType": 0, "Title": "Numbers"},
  {"ToolId": "1.1.2.1", "ItemType": 2, "Title": "Counting"},
  {"ToolId": "1.2", "ItemType": 1, "Title": "Two"},
  {"ToolId": "1.2.1", "ItemType": 0, "Title": "Family"},
  {"ToolId": "1.2.1.1", "ItemType": 2, "Title": "Words"},
  {"ToolId": "1.2.2", "ItemType": 0, "Title": "Friends"},
  {"ToolId": "1.3", "ItemType": 1, "Title": "Unit Three"},
  {"ToolId": "1.3.1", "ItemType": 0, "Title": "Town"},
  {"ToolId": "1.3.2", "ItemType": 0, "Title": "Museum"},
  {"ToolId": "1.3.2.1", "ItemType": 2, "Title": "Map"},
  {"ToolId": "1.3.2.2", "ItemType": 2, "Title": "Asking"},
  {"ToolId": "1.3.2.3", "ItemType": 2, "Title": "Grammar"},
  {"ToolId": "1.3.2.4", "ItemType": 2, "Title": "Listening"},
  {"ToolId": "1.4", "ItemType": 1, "Title": "Four"},
  {"ToolId": "1.4.1", "ItemType": 0, "Title": "Food"}
]})";

// Units whose runs start with a tool: at the start of the course (unit 1), right after another
// unit's lesson and tool (unit 3); units 2 and 4 are whole.
const QByteArray StrayToolsCourse = R"({"title": "Stray tools", "items": [
  {"ToolId": "1.1", "ItemType": 1, "Title": "One"},
  {"ToolId": "1.1.1.1", "ItemType": 2, "Title": "Stray"},
  {"ToolId": "1.1.1", "ItemType": 0, "Title": "Hello"},
  {"ToolId": "1.2", "ItemType": 1, "Title": "Two"},
  {"ToolId": "1.2.1", "ItemType": 0, "Title": "Family"},
  {"ToolId": "1.2.1.1", "ItemType": 2, "Title": "Words"},
  {"ToolId": "1.3", "ItemType": 1, "Title": "Three"},
  {"ToolId": "1.3.1.1", "ItemType": 2, "Title": "Map"},
  {"ToolId": "1.3.1", "ItemType": 0, "Title": "Town"},
  {"ToolId": "1.4", "ItemType": 1, "Title": "Four"},
  {"ToolId": "1.4.1", "ItemType": 0, "Title": "Food"},
  {"ToolId": "1.4.1.1", "ItemType": 2, "Title": "Menu"}
]})";

const double Day = 46000.75; // 8 December 2025, 18:00

// Seconds come before the date in the parameters but after it in the record. Both are doubles, so
// a swap in either place would compile without a word.
ProgressRecord record(const QString& key, double seconds = 0, double date = Day)
{
    return {key, date, seconds};
}

// The learner of most cases: at the last tool of lesson 3.2; unit 2 and the last unit wholly entered.
QList<ProgressRecord> usualRecords()
{
    // The order matters. Index 0 becomes the position record in headerFor, and a fault case
    // overwrites index 3, the record of 1.3.2.1. The seconds sit around whole minutes on purpose:
    // 59 is just under one, 90.5 and 150.5 would give different texts if minutes were rounded
    // instead of cut.
    return {record(QStringLiteral("1.3.2.4")),       record(QStringLiteral("1.2.1"), 30),
            record(QStringLiteral("1.2.2"), 40),     record(QStringLiteral("1.3.2.1"), 59),
            record(QStringLiteral("1.3.2.2"), 90.5), record(QStringLiteral("1.3.2.3"), 150.5, Day + 1),
            record(QStringLiteral("1.4.1"), 10)};
}

// The header for records: the first is the position, the others the items.
ProgressHeader headerFor(const QList<ProgressRecord>& records)
{
    // Record numbers run two ahead of the list index: records[0] is number 2, records[1] is number
    // 3 and goes into ItemRecord[0].
    ProgressHeader header;
    header.PositionRecord = 2;
    // Starting at 1 skips the position record. The second bound keeps the index inside ItemRecord,
    // so records beyond MaxItemRecords still get written to the file but no header slot points to
    // them.
    for (qsizetype i = 1; i < records.size() && i <= MaxItemRecords; ++i)
        header.ItemRecord[i - 1] = qint16(i + 2);
    return header;
}

// Packs the text colour with red in the lowest byte, the form the window's RGB settings use: pure
// red gives 255, pure blue 255 * 65536 = 16711680. Comparing against QRgb values would swap red
// and blue.
qint32 foreOf(ShownNode item)
{
    const QColor colour = item.foreground().color();
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

// Packs the background as foreOf does the text colour, with -1 for a node that has no background
// of its own. No packed colour is below 0, so -1 cannot be mistaken for one; black, for example,
// is 0.
qint32 backOf(ShownNode item)
{
    const QVariant brush = item.data(Qt::BackgroundRole);
    if (!brush.isValid())
        return -1;
    const QColor colour = brush.value<QBrush>().color();
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

// Reads the expected value from the running tool window, so the cases follow its settings instead
// of fixed numbers. It needs a started tool, and a misspelt name gives 0 rather than an error,
// since Qt returns an invalid variant for an unknown property.
qint32 setting(const char* name)
{
    return toolWindow()->property(name).value<qint32>();
}

// Gives the keys in the order the tree shows them, or an empty list for an empty tree. Callers
// that use first() rely on the tree holding at least one node.
QStringList topLevelKeys(const char* treeName)
{
    QStringList keys;
    for (int i = 0; i < topLevelCount(tree(treeName)); ++i)
        keys << topLevelNode(tree(treeName), i).key();
    return keys;
}

// The point is in the coordinates of the tree's viewport, not of the tree or window. Ask for it
// right before use, because opening a node or refilling the tree moves the rows.
QPoint rowCentre(const char* treeName, const QString& key)
{
    return node(treeName, key).rect().center();
}

// The nodes of both trees drawn in the highlight colours, as "tree:key".
QStringList highlighted()
{
    QStringList lit;
    for (const char* name : {"SSUnitTree", "SSLessonTree"})
        forEachShownNode(tree(name), [&](const ShownNode& shown) {
            if (foreOf(shown) == setting("HiLiteForeRGB") && backOf(shown) == setting("HiLiteBackRGB"))
                lit << QLatin1String(name) + u':' + shown.key();
        });
    return lit;
}

// A key as the keyboard gives it: to the control with the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus, "no widget has the focus");
    QTest::keyClick(focus, key, modifiers);
}

QString focusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

} // namespace

class TestProgressWindow : public ToolTest {
    Q_OBJECT

    QString progressPath() const
    {
        return installation->toolFolder() + QStringLiteral("/Learner7/progress.dat");
    }

    // The tool sits in the host window, where the offscreen platform's pointer reaches it.
    void startWith(const QList<ProgressRecord>& records, const ProgressHeader& header, qint32 initType = 4)
    {
        QDir().mkpath(QFileInfo(progressPath()).path());
        writeProgressFile(progressPath(), header, records);
        startSmall(initType);
    }
    void startSmall(qint32 initType = 4, const QByteArray& courseText = SmallCourse)
    {
        course = readCourse(courseText, QStringLiteral("small course")).items;
        QVERIFY(init(initType));
        start(progressPath());
    }

    // Moves the pointer onto a node's row and clicks there, as a learner does.
    void clickNode(const char* treeName, const QString& key)
    {
        QWidget* viewport = tree(treeName)->viewport();
        const QPoint at = rowCentre(treeName, key);
        movePointer(viewport, at);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    }
    // Every node of both trees as the learner sees it: key, text, colours, open or not; and the
    // trees' scroll positions.
    QStringList view() const
    {
        QStringList lines;
        for (const char* name : {"SSUnitTree", "SSLessonTree"}) {
            QTreeView* shown = tree(name);
            lines << QStringLiteral("%1 scrolled %2").arg(QLatin1String(name)).arg(shown->verticalScrollBar()->value());
            for (QModelIndex index = shown->model()->index(0, 0); index.isValid(); index = shown->indexBelow(index))
                lines << QStringLiteral("%1|%2|%3|%4|%5")
                             .arg(index.data(Qt::UserRole).toString(), index.data(Qt::DisplayRole).toString())
                             .arg(index.data(Qt::ForegroundRole).value<QBrush>().color().name())
                             .arg(index.data(Qt::BackgroundRole).value<QBrush>().color().name())
                             .arg(shown->isExpanded(index));
        }
        return lines;
    }

    void deliver(const char* handler, ShownNode item)
    {
        QVERIFY(
            QMetaObject::invokeMethod(handlerOf(handler), handler, Q_ARG(tallyboard::TreeNode, treeNodeOf(item))));
    }

private slots:
    void progressReachesTheMenuItems()
    {
        startWith(usualRecords(), headerFor(usualRecords()));
        // An empty report list shows that every step of reading went through; without it a failed
        // read could pass unnoticed behind the item checks.
        QCOMPARE(reports(*manager), QStringList());
        const MenuItem* asking = course->find(QStringLiteral("1.3.2.2"));
        QCOMPARE(asking->TotalSeconds(), 90.5);
        QCOMPARE(asking->LastDate(), dateFromOle(Day));
        QVERIFY(asking->Entered());
        QVERIFY(!course->find(QStringLiteral("1.3.2.4"))->Entered()); // the position is not an item record
        QCOMPARE(course->find(QStringLiteral("1.3.2.4"))->TotalSeconds(), 0.0);
        // No record names a unit, so its entered state comes from its lessons: 1.2.1 and 1.2.2
        // both have records, and so has 1.4.1, while neither lesson of 1.1 does.
        QVERIFY(course->find(QStringLiteral("1.2"))->Entered()); // all its lessons are
        QVERIFY(course->find(QStringLiteral("1.4"))->Entered()); // the last unit too
        QVERIFY(!course->find(QStringLiteral("1.1"))->Entered());
    }

    void treesShowTheCourseAndTheCurrentPosition()
    {
        startWith(usualRecords(), headerFor(usualRecords()));
        QCOMPARE(topLevelKeys("SSUnitTree"), (QStringList{"1.1", "1.2", "1.3", "1.4"}));
        // A unit's text is its number with a leading space, a tab and the title; the tab separates
        // the columns.
        QCOMPARE(node("SSUnitTree", "1.3").text(), QStringLiteral(" 3\tUnit Three"));

        // The current unit is chosen and open; its lessons show, the current lesson open.
        ShownNode current = node("SSUnitTree", "1.3");
        QVERIFY(current.isExpanded());
        QCOMPARE(foreOf(current), setting("SelectedForeRGB"));
        QCOMPARE(backOf(current), setting("SelectedBackRGB"));
        QCOMPARE(foreOf(node("SSUnitTree", "1.2")), setting("EnteredForeRGB"));
        QCOMPARE(foreOf(node("SSUnitTree", "1.4")), setting("EnteredForeRGB"));
        QCOMPARE(foreOf(node("SSUnitTree", "1.1")), setting("UnitForeRGB"));
        QCOMPARE(backOf(node("SSUnitTree", "1.1")), -1);
        // The choice is shown by the item's own colours, so the view's selection has to stay off.
        QVERIFY(!current.isSelected());
        QCOMPARE(topLevelKeys("SSLessonTree"), (QStringList{"1.3.1", "1.3.2"}));
        QVERIFY(node("SSLessonTree", "1.3.2").isExpanded());
        QVERIFY(!node("SSLessonTree", "1.3.1").isExpanded());
        QVERIFY(control<QLabel>("lblMessage")->isHidden());
        QVERIFY(tree("SSLessonTree")->isVisible());

        // The tree shows dates in the system's short format, so the expected text is built with
        // the same locale and the case passes on machines with other regional settings.
        const QString date = QLocale::system().toString(dateFromOle(Day).date(), QLocale::ShortFormat);
        const QString nextDay = QLocale::system().toString(dateFromOle(Day + 1).date(), QLocale::ShortFormat);
        QCOMPARE(node("SSLessonTree", "1.3.2").text(), QStringLiteral(" 2\tMuseum"));
        QCOMPARE(node("SSLessonTree", "1.3.2.1").text(),
                 QStringLiteral("Map")); // entered, under the minimum
        // Seconds are cut to whole minutes: 90.5 gives 1 and, below, 150.5 gives 2, where rounding
        // would give 2 and 3.
        QCOMPARE(node("SSLessonTree", "1.3.2.2").text(),
                 QStringLiteral("Asking\t") + date + "\t00 Hr 01 Min");
        QCOMPARE(node("SSLessonTree", "1.3.2.3").text(),
                 QStringLiteral("Grammar\t") + nextDay + "\t00 Hr 02 Min");
        QCOMPARE(node("SSLessonTree", "1.3.2.4").text(), QStringLiteral("Listening\tN/A\t"));

        // Colours and fonts by kind; the entered colour wins.
        ShownNode lesson = node("SSLessonTree", "1.3.1");
        ShownNode tool = node("SSLessonTree", "1.3.2.4");
        QCOMPARE(foreOf(lesson), setting("LessonForeRGB"));
        QCOMPARE(foreOf(tool), setting("ToolForeRGB"));
        QCOMPARE(foreOf(node("SSLessonTree", "1.3.2.2")), setting("EnteredForeRGB"));
        QCOMPARE(lesson.font().pointSize(), setting("LessonFontSize"));
        QCOMPARE(lesson.font().bold(), toolWindow()->property("LessonAttrBold").toBool());
        QCOMPARE(tool.font().pointSize(), setting("ToolFontSize"));
        QCOMPARE(current.font().pointSize(), setting("UnitFontSize"));
        QCOMPARE(current.font().bold(), toolWindow()->property("UnitAttrBold").toBool());
        QCOMPARE(backOf(tool), -1);
    }

    // The host writes new progress while the board is open: a reload shows what a fresh start on
    // the same items shows after the learner's same clicks, and keeps those clicks.
    void aReloadShowsWhatAFreshStartShows()
    {
        startWith(usualRecords(), headerFor(usualRecords()));
        clickNode("SSUnitTree", QStringLiteral("1.2"));
        clickNode("SSLessonTree", QStringLiteral("1.2.1"));
        QVERIFY(node("SSLessonTree", "1.2.1").isExpanded());

        // The learner's file as the host writes it later: more study in unit 2 and a new position
        // in unit 1 (a file of its own, so that the first one is still checked unwritten).
        QList<ProgressRecord> records = usualRecords();
        records[0] = record(QStringLiteral("1.1.2.1"));
        records[1] = record(QStringLiteral("1.2.1"), 600);
        records << record(QStringLiteral("1.2.1.1"), 300, Day + 2);
        const QString later = installation->toolFolder() + QStringLiteral("/Learner7/later/progress.dat");
        QDir().mkpath(QFileInfo(later).path());
        writeProgressFile(later, headerFor(records), records);
        watchProgressFile(later);
        auto* tool2 = qobject_cast<IResTalk2*>(object.get());
        QVERIFY(tool2);
        tool->Message(later);
        tool2->Reload();
        QCOMPARE(reports(*manager), QStringList());
        QCOMPARE(course->find(QStringLiteral("1.2.1.1"))->TotalSeconds(), 300.0);
        QVERIFY(node("SSLessonTree", "1.2.1").isExpanded()); // the learner's choice stays
        QVERIFY(node("SSLessonTree", "1.2.1.1").text().contains(QLatin1String("00 Hr 05 Min")));
        const QStringList reloaded = view();

        // A new tool on the same items and file, and the same clicks.
        tool->Shutdown();
        object = CreateObject(QStringLiteral("Tallyboard.CTallyboard"));
        tool = qobject_cast<IResTalk*>(object.get());
        QVERIFY(init(4));
        tool->Message(later);
        tool->Message(QVariant::fromValue<QObject*>(course.get()));
        clickNode("SSUnitTree", QStringLiteral("1.2"));
        clickNode("SSLessonTree", QStringLiteral("1.2.1"));
        QCOMPARE(reloaded, view());
    }

    // The host writes the learner's file while the board follows it: by a new file renamed over
    // it, in place, cut short in the middle of a write, gone and back.
    void followingTheProgressFile()
    {
        const QString followed = installation->toolFolder() + QStringLiteral("/Learner7/followed/progress.dat");
        QDir().mkpath(QFileInfo(followed).path());
        QList<ProgressRecord> records = usualRecords();
        writeProgressFile(followed, headerFor(records), records);
        course = readCourse(SmallCourse, QStringLiteral("small course")).items;
        QVERIFY(init(4));
        tool->Message(followed);
        tool->Message(QVariant::fromValue<QObject*>(course.get()));
        auto* tool2 = qobject_cast<IResTalk2*>(object.get());
        QVERIFY(tool2);
        tool2->setFollowProgressFile(true);
        QObject* following = toolWindow()->findChild<QObject*>(QStringLiteral("progressFollowing"));
        QVERIFY(following);
        const auto settled = [following] { return !following->property("pending").toBool(); };
        const MenuItem* words = course->find(QStringLiteral("1.2.1.1"));

        // A new file renamed over the old one, three times at once.
        const int before = following->property("reloads").toInt();
        for (int seconds : {100, 200, 300}) {
            QList<ProgressRecord> more = usualRecords();
            more << record(QStringLiteral("1.2.1.1"), seconds);
            QByteArray bytes = encodeHeader(headerFor(more));
            for (const ProgressRecord& each : more)
                bytes += encodeRecord(each);
            const QString next = followed + QStringLiteral(".new");
            QVERIFY(writeFile(next, bytes));
            QVERIFY(::rename(QFile::encodeName(next).constData(), QFile::encodeName(followed).constData()) == 0);
        }
        QTRY_COMPARE(words->TotalSeconds(), 300.0);
        QTRY_VERIFY(settled());
        QCOMPARE(following->property("reloads").toInt(), before + 1); // one for the burst

        // In place, first cut short after the header: nothing of it is shown until it is whole.
        QList<ProgressRecord> inPlace = usualRecords();
        inPlace << record(QStringLiteral("1.2.1.1"), 600);
        QByteArray whole = encodeHeader(headerFor(inPlace));
        for (const ProgressRecord& each : inPlace)
            whole += encodeRecord(each);
        QFile file(followed);
        QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        QVERIFY(file.write(whole.left(whole.size() - 10)) > 0 && file.flush());
        QTRY_VERIFY(following->property("retries").toInt() >= 1); // seen, and waited for
        QCOMPARE(words->TotalSeconds(), 300.0);
        QVERIFY(file.write(whole.right(10)) == 10 && file.flush());
        file.close();
        QTRY_COMPARE(words->TotalSeconds(), 600.0);
        QTRY_VERIFY(settled());
        QCOMPARE(reports(*manager), QStringList());

        // Gone: said once, the board as it was; back: read.
        QVERIFY(QFile::remove(followed));
        QTRY_COMPARE(reports(*manager).size(), 1);
        QVERIFY2(reports(*manager).at(0).contains(QLatin1String("is gone")), qPrintable(reports(*manager).at(0)));
        QCOMPARE(words->TotalSeconds(), 600.0);
        QList<ProgressRecord> back = usualRecords();
        back << record(QStringLiteral("1.2.1.1"), 900);
        writeProgressFile(followed, headerFor(back), back);
        QTRY_COMPARE(words->TotalSeconds(), 900.0);
        QTRY_VERIFY(settled());
        QCOMPARE(reports(*manager).size(), 1);
    }

    // The keys through the learner's click path, once the host turns them on.
    void theKeysWhenTheHostTurnsThemOn()
    {
        startWith(usualRecords(), headerFor(usualRecords()));
        QVERIFY(QTest::qWaitForWindowExposed(toolWindow()));
        activateHost();
        movePointerOutTo(host->mapToGlobal(QPoint(2, host->height() - 2)));
        auto* tool2 = qobject_cast<IResTalk2*>(object.get());
        QVERIFY(tool2);
        tool2->setKeyboardNavigation(true);
        QTRY_COMPARE(focusName(), QStringLiteral("SSUnitTree"));
        QCOMPARE(highlighted(), QStringList()); // the mark waits for a key

        // The mark starts at the chosen unit; Enter chooses the marked one.
        struct Press {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* focus;
            QStringList lit;
        };
        const QList<Press> unitWalk = {
            {Qt::Key_Down, {}, "SSUnitTree", {"SSUnitTree:1.4"}},
            {Qt::Key_Down, {}, "SSUnitTree", {"SSUnitTree:1.4"}}, // the last stays
            {Qt::Key_Home, {}, "SSUnitTree", {"SSUnitTree:1.1"}},
            {Qt::Key_End, {}, "SSUnitTree", {"SSUnitTree:1.4"}},
            {Qt::Key_PageUp, {}, "SSUnitTree", {"SSUnitTree:1.1"}},
            {Qt::Key_Up, {}, "SSUnitTree", {"SSUnitTree:1.1"}},
            {Qt::Key_PageDown, {}, "SSUnitTree", {"SSUnitTree:1.4"}},
            {Qt::Key_Home, {}, "SSUnitTree", {"SSUnitTree:1.1"}},
            {Qt::Key_Return, {}, "SSUnitTree", {"SSUnitTree:1.1"}},
            // The lesson tree's mark starts at its first lesson; the unit shows it is chosen.
            {Qt::Key_Tab, {}, "SSLessonTree", {"SSLessonTree:1.1.1"}},
            {Qt::Key_Right, {}, "SSLessonTree", {"SSLessonTree:1.1.1"}},   // opens
            {Qt::Key_Right, {}, "SSLessonTree", {"SSLessonTree:1.1.1.1"}}, // to its first tool
            {Qt::Key_Down, {}, "SSLessonTree", {"SSLessonTree:1.1.1.2"}},
            {Qt::Key_Space, {}, "SSLessonTree", {"SSLessonTree:1.1.1.2"}}, // a tool: nothing
            {Qt::Key_Left, {}, "SSLessonTree", {"SSLessonTree:1.1.1"}},    // to its lesson
            {Qt::Key_Left, {}, "SSLessonTree", {"SSLessonTree:1.1.1"}},    // closes
            {Qt::Key_End, {}, "SSLessonTree", {"SSLessonTree:1.1.2"}},
            {Qt::Key_Enter, {}, "SSLessonTree", {"SSLessonTree:1.1.2"}}, // opens
            {Qt::Key_End, {}, "SSLessonTree", {"SSLessonTree:1.1.2.1"}},
            {Qt::Key_Tab, {}, "roseExit", {}},
            {Qt::Key_Tab, Qt::ShiftModifier, "SSLessonTree", {"SSLessonTree:1.1.2.1"}}, // where it was
            {Qt::Key_Backtab, Qt::ShiftModifier, "SSUnitTree", {"SSUnitTree:1.1"}},
            {Qt::Key_Backtab, Qt::ShiftModifier, "roseExit", {}}, // round
        };
        for (const Press& step : unitWalk) {
            press(step.key, step.modifiers);
            const QString what = QKeySequence(step.key | step.modifiers).toString();
            QVERIFY2(focusName() == QLatin1String(step.focus), qPrintable(what + u' ' + focusName()));
            QVERIFY2(highlighted() == step.lit, qPrintable(what + u' ' + highlighted().join(u',')));
        }
        QCOMPARE(topLevelKeys("SSLessonTree"), (QStringList{"1.1.1", "1.1.2"}));
        QVERIFY(!node("SSLessonTree", "1.1.1").isExpanded());
        QVERIFY(node("SSLessonTree", "1.1.2").isExpanded());
        QCOMPARE(foreOf(node("SSUnitTree", "1.1")), setting("SelectedForeRGB"));
        QCOMPARE(foreOf(node("SSUnitTree", "1.3")), setting("UnitForeRGB"));

        // The exit button shows its pointed-at look while it has the focus.
        auto* exit = control<QAbstractButton>("roseExit");
        const QImage focused = exit->grab().toImage();
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("SSUnitTree"));
        QVERIFY(exit->grab().toImage() != focused);

        // The pointer takes the highlight; the cursor check leaves the mark; the next key brings
        // the mark back where it was and moves it on.
        press(Qt::Key_Down);
        QCOMPARE(highlighted(), QStringList{"SSUnitTree:1.2"});
        QVERIFY(QMetaObject::invokeMethod(handlerOf("tmrCursorCheck_Timer"), "tmrCursorCheck_Timer"));
        QCOMPARE(highlighted(), QStringList{"SSUnitTree:1.2"});
        movePointer(tree("SSUnitTree")->viewport(), rowCentre("SSUnitTree", QStringLiteral("1.4")));
        QCOMPARE(highlighted(), QStringList{"SSUnitTree:1.4"});
        press(Qt::Key_Down);
        QCOMPARE(highlighted(), QStringList{"SSUnitTree:1.3"});
        QCOMPARE(foreOf(node("SSUnitTree", "1.4")), setting("EnteredForeRGB"));

        // A host's shortcut for a key the board uses does not fire while the board has the focus.
        QAction shortcut(QStringLiteral("Host's Return"));
        shortcut.setShortcut(Qt::Key_Return);
        host->addAction(&shortcut);
        QSignalSpy triggered(&shortcut, &QAction::triggered);
        press(Qt::Key_Return);
        QCOMPARE(triggered.size(), 0);
        QCOMPARE(topLevelKeys("SSLessonTree").first(), QStringLiteral("1.3.1"));
        QCOMPARE(reports(*manager), QStringList());

        // Enter on the exit button is its press.
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focusName(), QStringLiteral("roseExit"));
        press(Qt::Key_Return);
        QTRY_COMPARE(reports(*manager), QStringList{QStringLiteral("RequestClose")});

        // Off again: the keys are swallowed, the mark is gone and the button takes no focus.
        tool2->setKeyboardNavigation(false);
        tree("SSUnitTree")->setFocus();
        QCOMPARE(highlighted(), QStringList());
        press(Qt::Key_Down);
        press(Qt::Key_Tab);
        QCOMPARE(highlighted(), QStringList());
        QCOMPARE(exit->focusPolicy(), Qt::NoFocus);
        QCOMPARE(topLevelKeys("SSLessonTree").first(), QStringLiteral("1.3.1"));
    }

    // A position record on a lesson (or a unit) names no lesson to open: its unit's lessons show.
    void aPositionOnALessonStillShowsItsLessons()
    {
        QList<ProgressRecord> records = usualRecords();
        records[0] = record(QStringLiteral("1.3.2"));
        startWith(records, headerFor(records));
        QCOMPARE(topLevelKeys("SSLessonTree"), (QStringList{"1.3.1", "1.3.2"}));
        QVERIFY(tree("SSLessonTree")->isVisible());
        QCOMPARE(reports(*manager), QStringList());
    }

    // Both trees scrolled: a reload keeps where each one was.
    void aReloadKeepsTheScrollPositions()
    {
        QJsonArray items;
        for (int unit = 1; unit <= 40; ++unit) {
            items.append(QJsonObject{{"ToolId", QStringLiteral("1.%1").arg(unit)}, {"ItemType", 1},
                                     {"Title", QStringLiteral("Unit %1").arg(unit)}});
            for (int lesson = 1; lesson <= (unit == 2 ? 30 : 1); ++lesson)
                items.append(QJsonObject{{"ToolId", QStringLiteral("1.%1.%2").arg(unit).arg(lesson)},
                                         {"ItemType", 0},
                                         {"Title", QStringLiteral("Lesson %1").arg(lesson)}});
        }
        const QByteArray longCourse = QJsonDocument(QJsonObject{{"title", "long"}, {"items", items}}).toJson();
        const QList<ProgressRecord> records{record(QStringLiteral("1.2.1"))};
        QDir().mkpath(QFileInfo(progressPath()).path());
        writeProgressFile(progressPath(), headerFor(records), records);
        startSmall(4, longCourse);
        QTreeView* units = tree("SSUnitTree");
        QTreeView* lessons = tree("SSLessonTree");
        QVERIFY(units->verticalScrollBar()->maximum() > 5);
        QVERIFY(lessons->verticalScrollBar()->maximum() > 5);
        units->verticalScrollBar()->setValue(5);
        lessons->verticalScrollBar()->setValue(4);
        qobject_cast<IResTalk2*>(object.get())->Reload();
        QCOMPARE(reports(*manager), QStringList());
        QCOMPARE(units->verticalScrollBar()->value(), 5);
        QCOMPARE(lessons->verticalScrollBar()->value(), 4);
    }

    // The unit chosen last is gone from the menu data: the reload chooses the learner's current
    // unit, as a start does.
    void aReloadWithoutTheChosenUnit()
    {
        startWith(usualRecords(), headerFor(usualRecords()));
        auto* tool2 = qobject_cast<IResTalk2*>(object.get());
        QVERIFY(tool2);
        clickNode("SSUnitTree", QStringLiteral("1.4"));
        const QByteArray withoutUnitFour =
            QByteArray(SmallCourse).replace(R"({"ToolId": "1.4", "ItemType": 1, "Title": "Four"},)", "");
        QVERIFY(withoutUnitFour.size() < SmallCourse.size());
        auto shown = std::move(course); // the tool's items until the new ones are given
        course = readCourse(withoutUnitFour, QStringLiteral("small course")).items;
        tool->Message(QVariant::fromValue<QObject*>(course.get()));
        tool2->Reload();
        QCOMPARE(reports(*manager), QStringList());
        QCOMPARE(topLevelKeys("SSUnitTree"), (QStringList{"1.1", "1.2", "1.3"}));
        QCOMPARE(topLevelKeys("SSLessonTree"), (QStringList{"1.3.1", "1.3.2"}));
        QVERIFY(node("SSLessonTree", "1.3.2").isExpanded());
    }

    void studyTimesOfLessons()
    {
        startWith(usualRecords(), headerFor(usualRecords()));
        clickNode("SSUnitTree", QStringLiteral("1.1"));
        // 75 minutes become 1 hour and 15 minutes, each padded to two digits. Lesson 1.1.2 has no
        // minutes, so its text stops after the title with no trailing tabs.
        QCOMPARE(node("SSLessonTree", "1.1.1").text(), QStringLiteral(" 1\tHello\t\t\t01 Hr 15 Min"));
        QCOMPARE(node("SSLessonTree", "1.1.2").text(), QStringLiteral(" 2\tNumbers"));
        // 6005 minutes are 100 hours and 5 minutes, which shows that two digits are a minimum
        // width for the hours and not a limit.
        course->find(QStringLiteral("1.1.2"))->setTotalMinutes(100 * 60 + 5);
        // The new minutes show once the lesson tree is filled again. Choosing 1.1 a second time
        // would leave the tree as it is, so the case goes to another unit and back.
        clickNode("SSUnitTree", QStringLiteral("1.2"));
        clickNode("SSUnitTree", QStringLiteral("1.1"));
        QCOMPARE(node("SSLessonTree", "1.1.2").text(), QStringLiteral(" 2\tNumbers\t\t\t100 Hr 05 Min"));
        QVERIFY(!node("SSLessonTree", "1.1.1").isExpanded()); // not the current unit: nothing opens
    }

    // The reference host's lesson takes its minutes from the seconds the progress file gives it.
    void aLessonShowsTheStudyTimeOfTheProgressFile()
    {
        QList<ProgressRecord> records = usualRecords();
        // The record is added before headerFor runs, so the header gets a slot for it. 4530
        // seconds are 75.5 minutes, cut to 75, hence 01 Hr 15 Min.
        records.append(record(QStringLiteral("1.1.2"), 4530));
        startWith(records, headerFor(records));
        clickNode("SSUnitTree", QStringLiteral("1.1"));
        QCOMPARE(node("SSLessonTree", "1.1.2").text(), QStringLiteral(" 2\tNumbers\t\t\t01 Hr 15 Min"));
    }

    // A skin whose minimum is below 0 shows a tool's negative time, each part with two digits.
    void negativeStudyTimesOfTools()
    {
        // The minimum is set before the tool starts. It has to lie below -3690, the time used
        // further down, or the tool would count as under the minimum and show no time.
        installation->setSetting(QStringLiteral("MinSecondsForToolComplete"), QStringLiteral("-4000"));
        startWith(usualRecords(), headerFor(usualRecords()));
        // -3690 seconds are -61.5 minutes. Cut towards zero, that is -1 hour and -1 minute, so
        // both parts carry a sign. The value is set after the start, so the two clicks below leave
        // unit 1.3 and return to it to fill the tree again.
        course->find(QStringLiteral("1.3.2.4"))->setTotalSeconds(-3690);
        clickNode("SSUnitTree", QStringLiteral("1.1"));
        clickNode("SSUnitTree", QStringLiteral("1.3"));
        QVERIFY2(node("SSLessonTree", "1.3.2.4").text().endsWith(QStringLiteral("\t-01 Hr -01 Min")),
                 qPrintable(node("SSLessonTree", "1.3.2.4").text()));
    }

    // A record's study time beyond what the lesson tree can show is that record's failure, reported
    // Records that fail alike, as a header that points at the wrong records makes them: each
    // report says which record it is about.
    void recordsThatFailAlikeAreToldApart()
    {
        QList<ProgressRecord> records = usualRecords();
        for (int i = 1; i <= 4; ++i)
            records[i] = record(QString(), 10, 1e12); // no key, and no date either
        startWith(records, headerFor(records));
        const QStringList seen = reports(*manager);
        QCOMPARE(seen.size(), 4);
        for (int i = 0; i < 4; ++i)
            QVERIFY2(seen.at(i).startsWith(QStringLiteral("0 Record %1 of ").arg(i + 3)), qPrintable(seen.at(i)));
        QCOMPARE(QSet<QString>(seen.begin(), seen.end()).size(), 4);
    }

    // with code 0; the record changes no item, and the unit shows all its lessons and tools.
    void studyTimesBeyondTheirRange_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("shown");
        QTest::newRow("the largest 32-bit number") << 2147483647.0 << true;
        QTest::newRow("2^31") << 2147483648.0 << false;
        QTest::newRow("below -2^31") << -2147483649.0 << false;
        QTest::newRow("1e300") << 1e300 << false;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false;
    }
    void studyTimesBeyondTheirRange()
    {
        QFETCH(double, seconds);
        QFETCH(bool, shown);
        QList<ProgressRecord> records = usualRecords();
        records[4] = record(QStringLiteral("1.3.2.2"), seconds);
        startWith(records, headerFor(records));
        const QStringList seen = reports(*manager);
        QCOMPARE(seen.size(), shown ? 0 : 1);
        if (!shown)
            QVERIFY2(seen.at(0).startsWith(QLatin1String("0 Record 6 of ")) && seen.at(0).contains(QLatin1String("(\"1.3.2.2\")")) &&
                         seen.at(0).contains(QLatin1String("out of range")),
                     qPrintable(seen.at(0)));
        QCOMPARE(course->find(QStringLiteral("1.3.2.2"))->Entered(), shown);
        QCOMPARE(topLevelKeys("SSLessonTree"), (QStringList{"1.3.1", "1.3.2"}));
        QCOMPARE(node("SSLessonTree", "1.3.2").childCount(), 4);
        QVERIFY(node("SSLessonTree", "1.3.2").isExpanded());
    }

    void unreadableProgressIsReportedStepByStep_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QList<int>>("errors"); // the numbers the reports describe, in order
        QTest::addColumn<bool>("positionKnown");
        QTest::newRow("missing file") << "missing" << QList<int>{} << false;
        QTest::newRow("folder in its place") << "folder" << QList<int>{52} << false;
        QTest::newRow("missing, its folder missing") << "no folder" << QList<int>{52} << false;
        QTest::newRow("missing, a file in its folder's place") << "file as folder" << QList<int>{52} << false;
        QTest::newRow("empty file") << "empty" << QList<int>{} << false;
        // The first report is for the record that could not be read in full; the other two are the
        // same pair that position record 0 gives in the next row.
        QTest::newRow("shorter than a record") << "short" << QList<int>{62, 63, 5} << false;
        QTest::newRow("position record 0") << "position 0" << QList<int>{63, 5} << false;
        // The failed read of the position is followed by a second report, because the lookup still
        // runs and finds no menu item for the key.
        QTest::newRow("position record past the end") << "position 99" << QList<int>{62, 5} << false;
        // A bad item record gives one report and no lookup failure after it, unlike a bad position
        // record, and the position stays known.
        QTest::newRow("negative item record") << "item -1" << QList<int>{63} << true;
        QTest::newRow("item record past the end") << "item 99" << QList<int>{62} << true;
        // Ten bytes less cut into the last record alone, that of 1.4.1, so the position and the
        // other items still read.
        QTest::newRow("last record cut short") << "truncate" << QList<int>{62} << true;
        QTest::newRow("unknown key") << "unknown" << QList<int>{5} << true;
    }
    void unreadableProgressIsReportedStepByStep()
    {
        QFETCH(QString, fault);
        QFETCH(QList<int>, errors);
        QFETCH(bool, positionKnown);
        // Faults in the contents are put into the records or the header before writing; faults of
        // the file itself are made on disk afterwards. Each row's fault name has to match one of
        // the comparisons below, or the row would run with a good file.
        QList<ProgressRecord> records = usualRecords();
        ProgressHeader header = headerFor(records);
        if (fault == QLatin1String("unknown"))
            records[3].ItemKey = QStringLiteral("9.9.9");
        if (fault == QLatin1String("position 0"))
            header.PositionRecord = 0;
        if (fault == QLatin1String("position 99"))
            header.PositionRecord = 99;
        if (fault == QLatin1String("item -1"))
            header.ItemRecord[0] = -1;
        if (fault == QLatin1String("item 99"))
            header.ItemRecord[0] = 99;
        QDir().mkpath(QFileInfo(progressPath()).path());
        writeProgressFile(progressPath(), header, records);
        QFile file(progressPath());
        if (fault == QLatin1String("missing"))
            QVERIFY(file.remove());
        if (fault == QLatin1String("folder")) {
            QVERIFY(file.remove());
            QVERIFY(QDir().mkpath(progressPath()));
        }
        // Both faults remove the learner's folder; the second then puts a plain file under the
        // folder's name, so the folder cannot be created again.
        if (fault == QLatin1String("no folder") || fault == QLatin1String("file as folder"))
            QVERIFY(QDir(QFileInfo(progressPath()).path()).removeRecursively());
        if (fault == QLatin1String("file as folder"))
            QVERIFY(writeFile(QFileInfo(progressPath()).path(), "a file, not a folder"));
        if (fault == QLatin1String("empty"))
            QVERIFY(file.resize(0));
        if (fault == QLatin1String("short"))
            QVERIFY(file.resize(20));
        if (fault == QLatin1String("truncate"))
            QVERIFY(file.resize(file.size() - 10));

        // startWith would write a good file over the fault, so the tool is started with
        // startSmall.
        startSmall();
        // Each failing step reaches the host with code 0 and what failed.
        const QMap<int, QString> words{{52, QStringLiteral("progress.dat")},
                                       {62, QStringLiteral("past end of file")},
                                       {63, QStringLiteral("Bad record number")},
                                       {5, QStringLiteral("No menu item has the key")}};
        const QList<HostCall> calls = manager->calls();
        // Comparing the counts first keeps calls.at(i) within the list and catches any extra
        // report. The loop then checks the order too.
        QCOMPARE(calls.size(), errors.size());
        for (qsizetype i = 0; i < errors.size(); ++i) {
            QCOMPARE(calls.at(i).Code, 0);
            QVERIFY2(calls.at(i).Text.contains(words.value(errors.at(i))), qPrintable(calls.at(i).Text));
        }
        // The trees come from the menu data whatever the file held.
        QCOMPARE(topLevelKeys("SSUnitTree").size(), 4);
        // Without a known position no unit is chosen, so 1.3 stays closed and the lesson tree
        // stays empty.
        QCOMPARE(!node("SSUnitTree", "1.3").isExpanded(), !positionKnown);
        QCOMPARE(topLevelKeys("SSLessonTree").isEmpty(), !positionKnown);
        if (fault == QLatin1String("missing"))
            QCOMPARE(QFileInfo(progressPath()).size(), 0); // created empty
        if (fault == QLatin1String("item 99") || fault == QLatin1String("unknown"))
            QVERIFY(course->find(QStringLiteral("1.3.2.2"))->Entered()); // the other records still count
    }

    void laterRecordsOfAKeyWinAndAllTwentySevenCount()
    {
        QList<ProgressRecord> records{record(QStringLiteral("1.3.2.4"))};
        // These 26 records share one key with times from 0 to 25. The last one has to win, giving
        // 25; adding them up would give 325. Together with the padded record below they fill the
        // 27 item slots.
        for (int i = 0; i < 26; ++i)
            records << record(QStringLiteral("1.3.2.2"), i);
        records << record(QStringLiteral("1.3.2.1    "), 500); // padded: still its key
        records << record(QStringLiteral("1.1.1"), 5);         // a 28th: never read
        // headerFor has no slot left for 1.1.1, so its record lies in the file with nothing
        // pointing to it.
        startWith(records, headerFor(records));
        QCOMPARE(reports(*manager), QStringList());
        QCOMPARE(course->find(QStringLiteral("1.3.2.2"))->TotalSeconds(), 25.0);
        QCOMPARE(course->find(QStringLiteral("1.3.2.1"))->TotalSeconds(), 500.0);
        QVERIFY(!course->find(QStringLiteral("1.1.1"))->Entered());
    }

    void progressFileIsOnlyRead()
    {
        QDir().mkpath(QFileInfo(progressPath()).path());
        writeProgressFile(progressPath(), headerFor(usualRecords()), usualRecords());
        QFile file(progressPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        const QDateTime modified = QFileInfo(progressPath()).lastModified();
        // With write permission gone, opening the file for writing would fail and turn up as a
        // report. The contents and the time of change, both taken beforehand, cover a write that
        // got through anyway.
        QFile::setPermissions(progressPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        startSmall();
        QCOMPARE(reports(*manager), QStringList());
        // Shows that the file really was read, since an unread file would also be unchanged.
        QVERIFY(course->find(QStringLiteral("1.2.1"))->Entered());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QCOMPARE(QFileInfo(progressPath()).lastModified(), modified);
    }

    void clickingUnitsAndLessons()
    {
        startWith(usualRecords(), headerFor(usualRecords()));
        clickNode("SSUnitTree", QStringLiteral("1.1"));
        QCOMPARE(topLevelKeys("SSLessonTree"), (QStringList{"1.1.1", "1.1.2"}));
        QCOMPARE(foreOf(node("SSUnitTree", "1.1")), setting("SelectedForeRGB"));
        // Unit 1.3 drops to the plain unit colour and not the entered one, because its lesson
        // 1.3.1 has no record.
        QCOMPARE(foreOf(node("SSUnitTree", "1.3")), setting("UnitForeRGB"));
        QCOMPARE(backOf(node("SSUnitTree", "1.3")), -1);
        QVERIFY(!node("SSUnitTree", "1.1").isSelected());
        // The pointer still rests on the clicked unit, so a hover cursor is allowed here; what
        // must be gone is the wait cursor.
        QVERIFY(!QGuiApplication::overrideCursor() ||
                QGuiApplication::overrideCursor()->shape() != Qt::WaitCursor);

        // Choosing an entered unit, then another: it gets its entered colour back.
        clickNode("SSUnitTree", QStringLiteral("1.2"));
        clickNode("SSUnitTree", QStringLiteral("1.1"));
        QCOMPARE(foreOf(node("SSUnitTree", "1.2")), setting("EnteredForeRGB"));

        // The chosen unit again: the lesson tree stays as it is.
        ShownNode firstLesson = node("SSLessonTree", "1.1.1");
        clickNode("SSUnitTree", QStringLiteral("1.1"));
        QCOMPARE(node("SSLessonTree", "1.1.1"), firstLesson);

        // A lesson opens and closes; a tool changes nothing.
        clickNode("SSLessonTree", QStringLiteral("1.1.1"));
        QVERIFY(firstLesson.isExpanded());
        clickNode("SSLessonTree", QStringLiteral("1.1.1.2"));
        QVERIFY(firstLesson.isExpanded());
        QVERIFY(!node("SSLessonTree", "1.1.1.2").isSelected());
        clickNode("SSLessonTree", QStringLiteral("1.1.1"));
        QVERIFY(!firstLesson.isExpanded());

        // Keys do nothing.
        tree("SSUnitTree")->setFocus();
        // In a plain QTreeView the Down key moves the current index, so an unchanged index shows
        // that the tool keeps the keys from the view.
        const QModelIndex currentBefore = tree("SSUnitTree")->currentIndex();
        QTest::keyClick(tree("SSUnitTree"), Qt::Key_Down);
        QTest::keyClick(tree("SSUnitTree"), Qt::Key_Return);
        QCOMPARE(tree("SSUnitTree")->currentIndex(), currentBefore);
        QCOMPARE(topLevelKeys("SSLessonTree"), (QStringList{"1.1.1", "1.1.2"}));
        QCOMPARE(reports(*manager), QStringList());
    }

    void clicksThatAreNotTheLearnersAreRefused()
    {
        startWith(usualRecords(), headerFor(usualRecords()));
        ShownNode one = node("SSUnitTree", "1.1");
        ShownNode two = node("SSUnitTree", "1.2");

        // A click raised while no button is down.
        deliver("SSUnitTree_NodeClick", two);
        QCOMPARE(topLevelKeys("SSLessonTree").first(), QStringLiteral("1.3.1"));

        // A button down, but on another node than the one the click names.
        movePointer(tree("SSUnitTree")->viewport(), rowCentre("SSUnitTree", QStringLiteral("1.1")));
        // Tells the tool that the left button is down. No MouseUp follows until near the end of
        // the case, so the clicks delivered in between all count as made with the button held.
        QVERIFY(QMetaObject::invokeMethod(handlerOf("SSUnitTree_MouseDown"), "SSUnitTree_MouseDown", Q_ARG(qint16, 1),
                                          Q_ARG(qint16, 0), Q_ARG(float, 0), Q_ARG(float, 0)));
        deliver("SSUnitTree_NodeClick", two);
        QCOMPARE(topLevelKeys("SSLessonTree").first(), QStringLiteral("1.3.1"));
        deliver("SSUnitTree_NodeClick", one); // the node under the pointer
        QCOMPARE(topLevelKeys("SSLessonTree").first(), QStringLiteral("1.1.1"));

        // A unit click that arrives while the lesson tree is being filled.
        bool nestedTried = false;
        // The lambda runs inside the refill of the lesson tree, at its first inserted row, and
        // sends a second click from there. The flag makes it fire once, as later rows would set it
        // off again, and it also proves below that the nested click was sent.
        connect(tree("SSLessonTree")->model(), &QAbstractItemModel::rowsInserted, this, [&] {
            if (nestedTried)
                return;
            nestedTried = true;
            deliver("SSUnitTree_NodeClick", two);
        });
        movePointer(tree("SSUnitTree")->viewport(), rowCentre("SSUnitTree", QStringLiteral("1.3")));
        deliver("SSUnitTree_NodeClick", node("SSUnitTree", "1.3"));
        QVERIFY(nestedTried);
        QCOMPARE(topLevelKeys("SSLessonTree").first(), QStringLiteral("1.3.1"));
        // Unit 1.2 keeps its entered colour, so the nested click did not choose it.
        QCOMPARE(foreOf(two), setting("EnteredForeRGB"));
        // Ends the press begun above, so the real click that follows starts with no button down.
        QVERIFY(QMetaObject::invokeMethod(handlerOf("SSUnitTree_MouseUp"), "SSUnitTree_MouseUp", Q_ARG(qint16, 1),
                                          Q_ARG(qint16, 0), Q_ARG(float, 0), Q_ARG(float, 0)));
        // Nothing was left blocked: the next real click goes through.
        clickNode("SSUnitTree", QStringLiteral("1.2"));
        QCOMPARE(topLevelKeys("SSLessonTree").first(), QStringLiteral("1.2.1"));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // A tool with no lesson of its unit before it names no parent: the fill ends there with the
    // nodes before it, the unit click ends its work (the message label is not hidden for it), and
    // later clicks are still taken.
    void aToolWithNoLessonBeforeItEndsTheFill_data()
    {
        QTest::addColumn<QString>("position"); // the learner's current item
        QTest::addColumn<QString>("chosenLater");
        QTest::addColumn<bool>("messageShown");
        QTest::newRow("the current unit starts with it") << "1.1.1.1" << QString() << true;
        QTest::newRow("after another unit's items") << "1.3.1.1" << QString() << true;
        QTest::newRow("a unit chosen later") << "1.2.1.1" << "1.1" << false;
        QTest::newRow("after another unit's items, chosen later") << "1.4.1.1" << "1.3" << false;
    }
    void aToolWithNoLessonBeforeItEndsTheFill()
    {
        QFETCH(QString, position);
        QFETCH(QString, chosenLater);
        QFETCH(bool, messageShown);
        const QList<ProgressRecord> records{record(position)};
        QDir().mkpath(QFileInfo(progressPath()).path());
        writeProgressFile(progressPath(), headerFor(records), records);
        startSmall(4, StrayToolsCourse);
        if (!chosenLater.isEmpty()) {
            QVERIFY(!topLevelKeys("SSLessonTree").isEmpty());
            clickNode("SSUnitTree", chosenLater);
        }
        QCOMPARE(topLevelKeys("SSLessonTree"), QStringList());
        QCOMPARE(toolWindow()->findChild<QLabel*>(QStringLiteral("lblMessage"))->isVisible(), messageShown);
        // The fill that stopped said so.
        const QStringList reported = reports(*manager);
        QVERIFY2(reported.size() == 1 && reported.first().startsWith(QLatin1String("1 ")), qPrintable(reported.join(u'\n')));
        const QString chosen = chosenLater.isEmpty() ? position.section(u'.', 0, 1) : chosenLater;
        QCOMPARE(foreOf(node("SSUnitTree", chosen)), setting("SelectedForeRGB"));
        QVERIFY(!QGuiApplication::overrideCursor());

        // Nothing was left blocked: a whole unit fills and shows.
        clickNode("SSUnitTree", QStringLiteral("1.2"));
        QCOMPARE(topLevelKeys("SSLessonTree"), QStringList{QStringLiteral("1.2.1")});
        QCOMPARE(node("SSLessonTree", "1.2.1").childCount(), 1);
        QVERIFY(!toolWindow()->findChild<QLabel*>(QStringLiteral("lblMessage"))->isVisible());
    }

    void hoverHighlightsAndEnds()
    {
        startWith(usualRecords(), headerFor(usualRecords()));
        QWidget* lessons = tree("SSLessonTree")->viewport();
        QWidget* units = tree("SSUnitTree")->viewport();
        ShownNode museum = node("SSLessonTree", "1.3.2");
        // The resting colour is kept before the pointer arrives, as the highlight replaces it on
        // the node.
        const qint32 museumFore = foreOf(museum);

        movePointer(lessons, rowCentre("SSLessonTree", QStringLiteral("1.3.2")));
        // QTRY_COMPARE keeps processing events until the colour matches or its time runs out,
        // since the highlight follows from pointer events. The checks after it can then compare at
        // once.
        QTRY_COMPARE(foreOf(museum), setting("HiLiteForeRGB"));
        QCOMPARE(backOf(museum), setting("HiLiteBackRGB"));
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);

        // Onto one of its tools: the lesson gets its colours back, the tool is never highlighted.
        ShownNode map = node("SSLessonTree", "1.3.2.1");
        const qint32 mapFore = foreOf(map);
        movePointer(lessons, rowCentre("SSLessonTree", QStringLiteral("1.3.2.1")));
        QTRY_COMPARE(foreOf(museum), museumFore);
        QCOMPARE(foreOf(map), mapFore);
        QVERIFY(!QGuiApplication::overrideCursor());

        // The chosen unit, highlighted then left, shows the selection colours again.
        ShownNode chosen = node("SSUnitTree", "1.3");
        movePointer(units, rowCentre("SSUnitTree", QStringLiteral("1.3")));
        QTRY_COMPARE(foreOf(chosen), setting("HiLiteForeRGB"));
        // One move does two things: the lesson tree's move ends the highlight in the unit tree and
        // starts one on lesson 1.3.1.
        movePointer(lessons, rowCentre("SSLessonTree", QStringLiteral("1.3.1")));
        QTRY_COMPARE(foreOf(chosen), setting("SelectedForeRGB"));
        QCOMPARE(backOf(chosen), setting("SelectedBackRGB"));
        QTRY_COMPARE(foreOf(node("SSLessonTree", "1.3.1")), setting("HiLiteForeRGB"));

        // The window's own surface ends every highlight.
        movePointer(toolWindow(), QPoint(630, 5));
        QTRY_COMPARE(foreOf(node("SSLessonTree", "1.3.1")), setting("LessonForeRGB"));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void leavingTheWindowEndsTheHighlightWithinATick()
    {
        startWith(usualRecords(), headerFor(usualRecords()));
        ShownNode town = node("SSLessonTree", "1.3.1");
        movePointer(tree("SSLessonTree")->viewport(), rowCentre("SSLessonTree", QStringLiteral("1.3.1")));
        QTRY_COMPARE(foreOf(town), setting("HiLiteForeRGB"));
        // The pointer jumps outside without crossing the window's surface, so no move ends the
        // highlight and the timer's check has to do it.
        movePointerOutTo(toolWindow()->mapToGlobal(QPoint(-200, -200))); // straight out
        QTRY_COMPARE(foreOf(town), setting("LessonForeRGB"));
        QVERIFY(QGuiApplication::overrideCursor()); // the pointer keeps its last shape

        // While hidden the check changes nothing.
        movePointer(tree("SSLessonTree")->viewport(), rowCentre("SSLessonTree", QStringLiteral("1.3.1")));
        tool->Hide();
        movePointerOutTo(QPoint(-200, -200));
        // The check is called directly, so the case does not depend on the timer running while the
        // tool is hidden. The highlight set before hiding has to survive it.
        QVERIFY(QMetaObject::invokeMethod(handlerOf("tmrCursorCheck_Timer"), "tmrCursorCheck_Timer"));
        QTRY_COMPARE(foreOf(town), setting("HiLiteForeRGB"));
    }

    // The pointer leaves the window straight out, the check ends the highlight, and the pointer
    // comes back: to the very pixel it left from, where X11 sends an enter and no move, or onto the
    // surface. The tool takes the enter for a move there. (The offscreen platform always sends a
    // move too, so the enter is sent here alone; the X11 pointer walks see the real thing.)
    void anEnterIsAMoveThere_data()
    {
        QTest::addColumn<QString>("treeName");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("toSurface");
        QTest::newRow("a lesson, back at its pixel") << "SSLessonTree"
                                                     << "1.3.1" << false;
        QTest::newRow("a unit, back at its pixel") << "SSUnitTree"
                                                   << "1.1" << false;
        QTest::newRow("a lesson, back onto the surface") << "SSLessonTree"
                                                         << "1.3.1" << true;
    }
    void anEnterIsAMoveThere()
    {
        QFETCH(QString, treeName);
        QFETCH(QString, key);
        QFETCH(bool, toSurface);
        startWith(usualRecords(), headerFor(usualRecords()));
        const QByteArray name = treeName.toLatin1();
        QWidget* viewport = tree(name)->viewport();
        ShownNode item = node(name, key);
        // Neither 1.3.1 nor 1.1 is chosen or entered, so their resting colour is that of their
        // kind.
        const qint32 restingFore = foreOf(item);
        const QPoint row = rowCentre(name, key);
        movePointer(viewport, row);
        QTRY_COMPARE(foreOf(item), setting("HiLiteForeRGB"));
        movePointerOutTo(toolWindow()->mapToGlobal(QPoint(-200, -200)));
        // The highlight has to be gone before the enter is sent; otherwise the comparison after it
        // could pass on the old highlight.
        QTRY_COMPARE(foreOf(item), restingFore);
        QVERIFY(QGuiApplication::overrideCursor()); // the pointer keeps its last shape outside
        // The pointer is back, but the check cannot know it: it must not end what the enter does.
        toolWindow()->findChild<QTimer*>(QStringLiteral("tmrCursorCheck"))->stop();

        QWidget* entered = toSurface ? toolWindow() : viewport;
        const QPoint at = toSurface ? QPoint(630, 5) : row;
        // The event carries the same point three ways: within the widget, within its window and on
        // the screen. sendEvent delivers it at once, so the checks below need no waiting.
        QEnterEvent enter(at, entered->mapTo(entered->window(), at), entered->mapToGlobal(at));
        QCoreApplication::sendEvent(entered, &enter);
        QCOMPARE(foreOf(item), toSurface ? restingFore : setting("HiLiteForeRGB"));
        // Back on a row, the new highlight has its cursor; on the surface, the cursor kept from
        // before has to be dropped.
        QCOMPARE(QGuiApplication::overrideCursor() != nullptr, !toSurface);
    }

    // The message label, hidden from the first unit choice on, lies over the lesson tree; the
    // check must see the tree there.
    void theCheckSeesTheLessonTreeThroughTheMessageLabel()
    {
        QJsonArray items{QJsonObject{{"ToolId", "1.1"}, {"ItemType", 1}, {"Title", "One unit"}}};
        // Twenty lessons fill the tree far enough down for a row to lie where the label is.
        for (int lesson = 1; lesson <= 20; ++lesson)
            items.append(QJsonObject{{"ToolId", QStringLiteral("1.1.%1").arg(lesson)},
                                     {"ItemType", 0},
                                     {"Title", QStringLiteral("Lesson %1").arg(lesson)}});
        const QJsonObject file{{"title", "Long unit"}, {"items", items}};
        course = readCourse(QJsonDocument(file).toJson(), QStringLiteral("long unit")).items;
        QVERIFY(init(4));
        start();
        // Started without a progress file, the tool has no current unit, so one has to be chosen
        // to fill the lesson tree.
        clickNode("SSUnitTree", QStringLiteral("1.1"));
        QCOMPARE(topLevelCount(tree("SSLessonTree")), 20);
        // A hidden widget keeps its geometry. The row centres below are mapped from the viewport
        // to the tool window so that both are in the same coordinates.
        const QRect message = control<QLabel>("lblMessage")->geometry();
        QWidget* lessons = tree("SSLessonTree")->viewport();
        ShownNode under;
        for (int i = 0; i < topLevelCount(tree("SSLessonTree")) && !under; ++i) {
            ShownNode lesson = topLevelNode(tree("SSLessonTree"), i);
            const QPoint centre = lesson.rect().center();
            if (message.contains(lessons->mapTo(toolWindow(), centre)))
                under = lesson;
        }
        // If a change of layout leaves no row under the label, the case has to fail here, as the
        // checks below would then prove nothing.
        QVERIFY2(under, "no lesson row lies under the message label");
        const QPoint at = under.rect().center();
        movePointer(lessons, at);
        // Puts the platform's cursor at the same point as the move event, so that both agree when
        // the check runs.
        QCursor::setPos(lessons->mapToGlobal(at));
        QTRY_COMPARE(foreOf(under), setting("HiLiteForeRGB"));
        // Runs the check by hand instead of waiting for a tick; the plain comparison after it
        // shows that the highlight outlived the check.
        QVERIFY(QMetaObject::invokeMethod(handlerOf("tmrCursorCheck_Timer"), "tmrCursorCheck_Timer"));
        QCOMPARE(foreOf(under), setting("HiLiteForeRGB"));
    }

    void aDisabledWindowHighlightsNothing()
    {
        startWith(usualRecords(), headerFor(usualRecords()));
        ShownNode one = node("SSUnitTree", "1.1");
        movePointer(tree("SSUnitTree")->viewport(), rowCentre("SSUnitTree", QStringLiteral("1.1")));
        QTRY_COMPARE(foreOf(one), setting("HiLiteForeRGB"));
        host->setEnabled(false);
        // Qt keeps override cursors on a stack, so this one lies above the hover cursor of unit
        // 1.1. If the tool took a cursor off while ending that highlight, the wait cursor would go
        // first, which the shape check below would catch.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Mouse events no longer reach a disabled window: deliver the move as the tree would.
        const QPoint at = rowCentre("SSLessonTree", QStringLiteral("1.3.1"));
        QVERIFY(QMetaObject::invokeMethod(handlerOf("SSLessonTree_MouseMove"), "SSLessonTree_MouseMove", Q_ARG(qint16, 0),
                                          Q_ARG(qint16, 0), Q_ARG(float, at.x()), Q_ARG(float, at.y())));
        QCOMPARE(foreOf(node("SSLessonTree", "1.3.1")), setting("LessonForeRGB"));
        QCOMPARE(foreOf(one), setting("UnitForeRGB")); // the other tree's highlight still ends
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Takes off the wait cursor this case put on, so that it does not carry over into the next
        // case.
        QGuiApplication::restoreOverrideCursor();
        host->setEnabled(true);
    }
};

// Supplies main() with a QApplication, which the widgets need. The include below has to stay,
// because the class with Q_OBJECT is declared in this source file and its generated code must be
// compiled along with it.
QTEST_MAIN(TestProgressWindow)
#include "tst_progresswindow.moc"
