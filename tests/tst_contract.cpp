// The host contract in unusual orders: the real plug-in driven through IResTalk as a host drives
// it. A call that fails leaves nothing behind for a later one, and the host gets its window back.
#include "ToolFixture.h"

#include <QTreeView>

using namespace tallyboard;
using namespace tallyboard::testing;

namespace {

int unitsOf(const MenuCollection& course)
{
    int units = 0;
    for (int position = 1; position <= course.Count(); ++position)
        units += course.itemAt(position)->ItemType() == 1 ? 1 : 0;
    return units;
}

} // namespace

class TestContract : public ToolTest {
    Q_OBJECT

private slots:
    void aCollectionBeforeInitLeavesNothingBehind()
    {
        QCOMPARE(errorOf([&] { tool->Message(QVariant::fromValue<QObject*>(course.get())); }),
                 int(AutomationError::ObjectRequired));
        QVERIFY(!tree("SSUnitTree") || tree("SSUnitTree")->model()->rowCount() == 0);

        // The start that follows is a whole one.
        QVERIFY(init(0));
        start();
        QCOMPARE(reports(*manager), QStringList());
        QCOMPARE(tree("SSUnitTree")->model()->rowCount(), unitsOf(*course));
        QVERIFY(toolWindow()->isVisible());
        QVERIFY(host->isEnabled());
    }

    void aCollectionAfterAFailedInitChangesNothing()
    {
        installation->setSetting(QStringLiteral("ToolFontSize"), QString());
        QVERIFY(!init(0));
        const QStringList failed = reports(*manager);
        QCOMPARE(errorOf([&] { tool->Message(QVariant::fromValue<QObject*>(course.get())); }),
                 int(AutomationError::ObjectRequired));
        QCOMPARE(reports(*manager), failed);
        QVERIFY(!toolWindow()->isVisible());
        QVERIFY(host->isEnabled());
    }

    void noMenuDataGivesTheHostWindowBack()
    {
        QVERIFY(init(0));
        QVERIFY(!host->isEnabled()); // disabled from Init to the start
        tool->Message(installation->learnerFolder() + QStringLiteral("/progress.dat"));
        tool->Message(QVariant::fromValue<QObject*>(nullptr));
        QVERIFY(host->isEnabled());
        QVERIFY(!toolWindow()->isVisible());
        QCOMPARE(reports(*manager), QStringList());

        // A collection later starts the tool as the first one would have.
        start();
        QCOMPARE(tree("SSUnitTree")->model()->rowCount(), unitsOf(*course));
        QVERIFY(toolWindow()->isVisible());
        QVERIFY(host->isEnabled());
    }
};

QTEST_MAIN(TestContract)
#include "tst_contract.moc"
