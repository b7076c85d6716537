// The host contract in unusual orders: the real plug-in driven through IResTalk as a host drives
// it. A call that fails leaves nothing behind for a later one, and the host gets its window back.
#include "ToolFixture.h"

#include <QLayout>
#include <QMenuBar>
#include <QStyle>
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

    // Where the window starts, as the guide says: centred on the available area less a title
    // bar, moved down by what the main form has above its client area (offscreen, no frame: its
    // menu bar). The figures the guide gives are these.
    void theWindowStartsBelowTheMainFormsMenuBar_data()
    {
        QTest::addColumn<bool>("menuBar");
        QTest::addColumn<int>("offset"); // pixels below the centre of the available area
        QTest::newRow("with a menu bar") << true << 7;
        QTest::newRow("without") << false << -12;
    }
    void theWindowStartsBelowTheMainFormsMenuBar()
    {
        QFETCH(bool, menuBar);
        QFETCH(int, offset);
        if (menuBar) {
            host->menuBar()->addMenu(QStringLiteral("&Tools")); // an empty menu bar takes no room
            host->layout()->activate();
        } else {
            host->setMenuWidget(nullptr);
        }
        QCOMPARE(host->menuWidget() != nullptr, menuBar);
        QVERIFY(init(2));
        start();
        const int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        const int menu = menuBar ? host->menuWidget()->height() : 0;
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const int centred = available.height() / 2 - 240;
        const int top = toolWindow()->frameGeometry().top() - available.top();
        QCOMPARE(top - centred, menu - titleBar / 2);
        QCOMPARE(top - centred, offset);
    }
};

QTEST_MAIN(TestContract)
#include "tst_contract.moc"
