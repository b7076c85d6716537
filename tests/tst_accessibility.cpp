#include "ToolFixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTreeView>

using namespace tallyboard::testing;

namespace {

QAccessibleInterface* accessibleOf(const char* name)
{
    return QAccessible::queryAccessibleInterface(toolWindow()->findChild<QObject*>(QLatin1String(name)));
}

// The accessible item of a node, found by its key through the accessible tree only: the tree's
// children are the top-level nodes, theirs the nodes under them.
QAccessibleInterface* accessibleNode(const char* treeName, const QString& key)
{
    QList<QModelIndex> chain;
    for (QModelIndex at = node(treeName, key).index(); at.isValid(); at = at.parent())
        chain.prepend(at);
    QAccessibleInterface* item = accessibleOf(treeName);
    for (const QModelIndex& step : chain) {
        QAccessibleInterface* found = nullptr;
        for (int i = 0; item && i < item->childCount() && !found; ++i)
            if (item->child(i)->text(QAccessible::Name) == step.data(Qt::AccessibleTextRole).toString())
                found = item->child(i);
        item = found;
    }
    return item;
}

void press(QAccessibleInterface* item)
{
    QVERIFY(item && item->actionInterface());
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

QStringList selectedUnits()
{
    QStringList selected;
    QAccessibleInterface* units = accessibleOf("SSUnitTree");
    for (int i = 0; i < units->childCount(); ++i)
        if (units->child(i)->state().selected)
            selected << units->child(i)->text(QAccessible::Name);
    return selected;
}

} // namespace

// What a screen reader gets, through QAccessible as the platform's bridge reads it.
class TestAccessibility : public ToolTest {
    Q_OBJECT

    // The sample learner, whose current place is the second lesson of unit 3.
    void startSampleLearner()
    {
        const QString copy = installation->learnerFolder() + QStringLiteral("/progress.dat");
        QVERIFY(QFile::copy(QStringLiteral(SAMPLE_LEARNER_FILE), copy));
        QVERIFY(init(2));
        start(copy);
        QTRY_VERIFY(toolWindow() && toolWindow()->isVisible());
    }

private slots:
    void theTreesAndTheirNodesAreNamedAsALearnerReadsThem()
    {
        startSampleLearner();
        QAccessibleInterface* units = accessibleOf("SSUnitTree");
        QCOMPARE(units->role(), QAccessible::Tree);
        QCOMPARE(units->text(QAccessible::Name), QStringLiteral("Units"));
        QAccessibleInterface* lessons = accessibleOf("SSLessonTree");
        QCOMPARE(lessons->text(QAccessible::Name), QStringLiteral("Lessons of Around Town"));
        // The skin's headings over the columns, before the lessons.
        QStringList headings;
        for (int i = 0; i < lessons->childCount() && lessons->child(i)->role() == QAccessible::ColumnHeader; ++i)
            headings << lessons->child(i)->text(QAccessible::Name);
        QCOMPARE(headings, (QStringList{"Studied", "Study time", "Total"}));
        QCOMPARE(lessons->indexOfChild(lessons->child(3)), 3);
        QCOMPARE(lessons->child(3)->role(), QAccessible::TreeItem);
        QCOMPARE(units->childCount(), 6);
        QAccessibleInterface* unit = units->child(2);
        QCOMPARE(unit->role(), QAccessible::TreeItem);
        QCOMPARE(unit->text(QAccessible::Name), QStringLiteral("3 Around Town"));
        QVERIFY2(unit->text(QAccessible::Description).startsWith(QLatin1String("chosen, ")),
                 qPrintable(unit->text(QAccessible::Description)));
        QCOMPARE(selectedUnits(), QStringList{"3 Around Town"}); // the choice, not the tree's own mark
        QVERIFY(tree("SSUnitTree")->selectionModel()->selectedIndexes().isEmpty());
        // What the colours tell, told in words: the same entered state the colours come from.
        const qint32 entered = toolWindow()->property("EnteredForeRGB").value<qint32>();
        const QColor enteredColour(entered & 0xFF, (entered >> 8) & 0xFF, (entered >> 16) & 0xFF);
        int enteredUnits = 0;
        for (int i = 0; i < units->childCount(); ++i) {
            if (i == 2)
                continue; // in the selection colours
            const bool colourSaysEntered = topLevelNode(tree("SSUnitTree"), i).foreground().color() == enteredColour;
            enteredUnits += colourSaysEntered ? 1 : 0;
            QCOMPARE(units->child(i)->text(QAccessible::Description),
                     colourSaysEntered ? QStringLiteral("entered") : QStringLiteral("not entered"));
        }
        QVERIFY(enteredUnits > 0);

        QAccessibleInterface* open = accessibleNode("SSLessonTree", QStringLiteral("1.3.2"));
        QVERIFY(open);
        QCOMPARE(open->state().expanded, true);
        QAccessibleInterface* studied = open->child(0);
        QVERIFY2(studied->text(QAccessible::Name).startsWith(QLatin1String("Vocabulary: Directions, studied ")),
                 qPrintable(studied->text(QAccessible::Name)));
        QVERIFY(studied->text(QAccessible::Name).endsWith(QLatin1String(", study time 00 Hr 02 Min")));
        QCOMPARE(studied->text(QAccessible::Description), QStringLiteral("entered, completed"));
        QVERIFY(!studied->text(QAccessible::Name).contains(u'\t'));
        QVERIFY(!studied->rect().isEmpty());
        // A point of a tool's row lies in its lesson, the tree's child there.
        const QPoint onTool = studied->rect().center();
        QCOMPARE(lessons->childAt(onTool.x(), onTool.y())->text(QAccessible::Name), open->text(QAccessible::Name));
        QCOMPARE(open->childAt(onTool.x(), onTool.y())->text(QAccessible::Name), studied->text(QAccessible::Name));

        // A closed lesson's tools are there, out of sight.
        QAccessibleInterface* closed = accessibleNode("SSLessonTree", QStringLiteral("1.3.1"));
        QVERIFY(closed);
        QCOMPARE(closed->state().collapsed, true);
        QCOMPARE(closed->childCount(), 3);
        QCOMPARE(closed->child(2)->text(QAccessible::Name), QStringLiteral("Pronunciation: b and v, N/A"));
        QCOMPARE(closed->child(2)->text(QAccessible::Description), QStringLiteral("not entered"));
        QVERIFY(closed->child(2)->state().invisible);
        QCOMPARE(closed->child(2)->parent()->text(QAccessible::Name), closed->text(QAccessible::Name));
        QCOMPARE(closed->indexOfChild(closed->child(1)), 1);
    }

    // Every action is a learner's click, with every check a click has.
    void actionsGoTheWayOfALearnersClick()
    {
        startSampleLearner();
        QAccessibleInterface* closed = accessibleNode("SSLessonTree", QStringLiteral("1.3.1"));
        press(closed);
        QTRY_VERIFY(node("SSLessonTree", QStringLiteral("1.3.1")).isExpanded());
        closed->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QTRY_VERIFY(!node("SSLessonTree", QStringLiteral("1.3.1")).isExpanded());

        // A tool under a closed lesson cannot be clicked; a tool's click does nothing anyway.
        press(accessibleNode("SSLessonTree", QStringLiteral("1.3.1"))->child(0));
        QVERIFY(!node("SSLessonTree", QStringLiteral("1.3.1")).isExpanded());

        // Choosing a unit: the lesson tree follows, and so does what a screen reader is told.
        press(accessibleOf("SSUnitTree")->child(0));
        QTRY_COMPARE(topLevelNode(tree("SSLessonTree"), 0).key(), QStringLiteral("1.1.1"));
        QCOMPARE(selectedUnits(), QStringList{"1 Hello!"});
        QCOMPARE(accessibleOf("SSLessonTree")->text(QAccessible::Name), QStringLiteral("Lessons of Hello!"));
        QVERIFY(!accessibleOf("SSUnitTree")->child(2)->text(QAccessible::Description).startsWith(QLatin1String("chosen")));
        accessibleOf("SSUnitTree")->child(1)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QTRY_COMPARE(topLevelNode(tree("SSLessonTree"), 0).key(), QStringLiteral("1.2.1"));
        QCOMPARE(selectedUnits(), QStringList{"2 Family and Friends"});

        // The exit button's press asks the host to close the tool.
        press(accessibleOf("roseExit"));
        QTRY_VERIFY(std::any_of(manager->calls().cbegin(), manager->calls().cend(),
                                [](const HostCall& call) { return call.call == QLatin1String("RequestClose"); }));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
