#include "CourseFile.h"
#include "model/TreeNodes.h"
#include "platform/ColorValue.h"

#include <tallyboard/ICollection.h>

#include <QTest>

#include <vector>

using namespace tallyboard;
using namespace tallyboard::host;

namespace {

// Distinct colours and fonts per level, so that a node shows which it was given.
SkinLook look()
{
    SkinLook look;
    look.unit = {12, true, rgbValue(1, 0, 0)};
    look.lesson = {10, false, rgbValue(2, 0, 0)};
    look.tool = {8, true, rgbValue(3, 0, 0)};
    look.enteredForeRGB = rgbValue(9, 9, 9);
    look.minSecondsForToolComplete = 60;
    return look;
}

// Unit 1: a lesson entered with 65 minutes, whose tools are completed, entered and never
// entered, and a lesson never entered; unit 2: its one lesson entered, so the unit is entered as a whole; unit 3: nothing.
const QByteArray CourseText = R"({"title": "T", "items": [
    {"ToolId": "1.1", "ItemType": 1, "Title": "First"},
    {"ToolId": "1.1.1", "ItemType": 0, "Title": "Greetings", "Entered": true, "TotalMinutes": 65},
    {"ToolId": "1.1.1.1", "ItemType": 2, "Title": "Words", "Entered": true, "TotalSeconds": 150,
     "LastDate": "2026-11-02T18:30:00"},
    {"ToolId": "1.1.1.2", "ItemType": 2, "Title": "Dialogue", "Entered": true, "TotalSeconds": 30},
    {"ToolId": "1.1.1.3", "ItemType": 2, "Title": "Sounds"},
    {"ToolId": "1.1.2", "ItemType": 0, "Title": "Numbers"},
    {"ToolId": "1.2", "ItemType": 1, "Title": "Second"},
    {"ToolId": "1.2.1", "ItemType": 0, "Title": "Family", "Entered": true},
    {"ToolId": "1.3", "ItemType": 1, "Title": "Third"},
    {"ToolId": "1.3.1", "ItemType": 0, "Title": "Food"}]})";

// The host's menu data, counting how often the tool fetches an item.
class CountingCollection : public QObject, public ICollection {
    Q_OBJECT
    Q_INTERFACES(ICollection)

public:
    explicit CountingCollection(const MenuCollection& menu)
        : m_menu(menu)
    {
    }
    mutable qint64 fetched = 0;
    int Count() const override { return m_menu.Count(); }
    QObject* Item(int Position) const override
    {
        ++fetched;
        return m_menu.Item(Position);
    }
    QObject* Item(const QString& Key) const override
    {
        ++fetched;
        return m_menu.Item(Key);
    }

private:
    const MenuCollection& m_menu;
};

std::vector<NodeDescription> collect(const std::function<void(const NodeSink&)>& describe)
{
    std::vector<NodeDescription> nodes;
    describe([&nodes](const NodeDescription& node) { nodes.push_back(node); });
    return nodes;
}

} // namespace

class TestTreeNodes : public QObject {
    Q_OBJECT

private slots:
    void unitsInCourseOrderAndEnteredAsAWhole()
    {
        const Course course = readCourse(CourseText, QStringLiteral("course"));
        const SkinLook skin = look();
        const auto nodes = collect([&](const NodeSink& sink) { describeUnitNodes(course.items.get(), skin, sink); });

        QCOMPARE(nodes.size(), std::size_t(3));
        const QStringList texts{nodes[0].text, nodes[1].text, nodes[2].text};
        QCOMPARE(texts, (QStringList{" 1\tFirst", " 2\tSecond", " 3\tThird"}));
        QCOMPARE(nodes[0].key, QStringLiteral("1.1"));
        QVERIFY(!nodes[0].parentKey);
        QCOMPARE(nodes[0].fontSize, qint16(12));
        QVERIFY(nodes[0].bold);
        QCOMPARE(nodes[0].backRGB, NoColor);
        // Unit 1 has a lesson never entered; unit 2's only lesson is entered, and so, now, is it.
        QCOMPARE(nodes[0].foreRGB, skin.unit.foreRGB);
        QCOMPARE(nodes[1].foreRGB, skin.enteredForeRGB);
        QCOMPARE(nodes[2].foreRGB, skin.unit.foreRGB);
        QVERIFY(course.items->find(QStringLiteral("1.2"))->Entered());
        QVERIFY(!course.items->find(QStringLiteral("1.1"))->Entered());
    }

    // Many unit items of one unit number make one long run: its lessons are scanned once, not once
    // for each unit item, so the fill fetches each item a few times however many there are.
    void theUnitFillIsLinearInTheUnits()
    {
        constexpr int Units = 3000;
        QByteArray json = R"({"title": "One long run", "items": [)";
        for (int unit = 1; unit <= Units; ++unit)
            json += QStringLiteral(R"({"ToolId": "1.%1", "ItemType": 1, "Title": "U", "IndexKey": 65537},)")
                        .arg(unit)
                        .toUtf8();
        json += R"({"ToolId": "1.1.1", "ItemType": 0, "Title": "L", "Entered": true}]})";
        const Course course = readCourse(json, QStringLiteral("units"));
        CountingCollection counting(*course.items);
        qint64 nodes = 0;
        describeUnitNodes(&counting, look(), [&nodes](const NodeDescription&) { ++nodes; });
        QCOMPARE(nodes, qint64(Units));
        QVERIFY2(counting.fetched <= 4 * (Units + 1), qPrintable(QString::number(counting.fetched)));
    }

    void lessonsWithTheirToolsAndStudyTimes()
    {
        const Course course = readCourse(CourseText, QStringLiteral("course"));
        const SkinLook skin = look();
        const QLocale locale(QLocale::English, QLocale::UnitedStates);
        const auto nodes =
            collect([&](const NodeSink& sink) { describeLessonNodes(course.items.get(), 1, skin, locale, sink); });

        QCOMPARE(nodes.size(), std::size_t(5)); // the other units' items are not there
        QCOMPARE(nodes[0].text, QStringLiteral(" 1\tGreetings\t\t\t01 Hr 05 Min"));
        QCOMPARE(nodes[0].foreRGB, skin.enteredForeRGB);
        QCOMPARE(nodes[0].fontSize, qint16(10));
        QCOMPARE(nodes[1].text, QStringLiteral("Words\t11/2/26\t00 Hr 02 Min")); // completed
        QCOMPARE(nodes[2].text, QStringLiteral("Dialogue"));                     // entered, not completed
        QCOMPARE(nodes[3].text, QStringLiteral("Sounds\tN/A\t"));                // never entered
        QCOMPARE(nodes[3].foreRGB, skin.tool.foreRGB);
        QCOMPARE(nodes[4].text, QStringLiteral(" 2\tNumbers"));
        QVERIFY(!nodes[4].parentKey);
        QCOMPARE(nodes[4].foreRGB, skin.lesson.foreRGB);
        for (std::size_t i = 1; i <= 3; ++i) {
            QCOMPARE(nodes[i].parentKey, std::optional<QString>(QStringLiteral("1.1.1")));
            QCOMPARE(nodes[i].fontSize, qint16(8));
        }
    }
};

QTEST_MAIN(TestTreeNodes)
#include "tst_treenodes.moc"
