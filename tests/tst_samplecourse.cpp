/*
 * Checks that the tab-separated columns of the lesson tree line up with the heading labels in
 * every unit. The test first gives each lesson and tool in the course study data, then starts the
 * tool and clicks through the units one by one. For each row it compares the drawn pieces,
 * converted to window coordinates, with the headings' left edges and the tree's right edge.
 * Misplaced rows are gathered as text and reported together at the end, so one run shows them all.
 */
#include "ToolFixture.h"
#include "TreeNodeOf.h"

#include <QLabel>
#include <QTreeView>

using namespace tallyboard;
using namespace tallyboard::testing;

namespace {

QLabel* label(const char* name)
{
    return toolWindow()->findChild<QLabel*>(QLatin1String(name));
}

} // namespace

// The sample course in the sample skin, every tool studied: a course author copies this skin, so
// its columns must stand under their headings and inside the tree in every unit.
class TestSampleCourse : public ToolTest {
    Q_OBJECT

    // Where each tab-separated piece of a row is drawn, in the window's coordinates.
    static QList<QRect> pieces(QTreeView* lessons, ShownNode row)
    {
        // The static_cast below is valid only for this exact class. Another class gives an empty
        // list, which fails the caller's piece count, so the row is reported as misplaced.
        if (qstrcmp(lessons->metaObject()->className(), "tallyboard::TreeControl") != 0)
            return {};
        QList<QRect> rects = static_cast<const TreeControl*>(lessons)->textColumns(treeNodeOf(row));
        for (QRect& rect : rects)
            rect.translate(lessons->viewport()->mapTo(toolWindow(), QPoint(0, 0)));
        return rects;
    }

    static QString describe(const ShownNode row, const QList<QRect>& rects)
    {
        QStringList spans;
        // QRect::right() is the last pixel inside, so a piece at 10 with width 20 prints as 10-29.
        for (const QRect& rect : rects)
            spans << QStringLiteral("%1-%2").arg(rect.left()).arg(rect.right());
        return QString(row.text()).replace(u'\t', QLatin1String(" | ")) + QStringLiteral(": ") +
               spans.join(QLatin1String(", "));
    }

private slots:
    void everyColumnStandsUnderItsHeading()
    {
        for (int position = 1; position <= course->Count(); ++position) {
            MenuItem* item = course->itemAt(position);
            switch (item->ToolId().count(u'.')) {
            case 2:
                item->setTotalMinutes(15 * 60 + 45);
                break;
            case 3:
                item->setTotalSeconds(3599 * 60); // the widest time, 59 Hr 59 Min
                item->setLastDate(QDateTime(QDate(2026, 12, 24), QTime(9, 0)));
                item->setEntered(true);
                break;
            }
        }
        QVERIFY(init(4));
        start();

        QTreeView* unitTree = tree("SSUnitTree");
        QTreeView* lessons = tree("SSLessonTree");
        // x() is relative to the label's parent, so these compare with window coordinates only
        // while the headings sit directly in the tool window.
        const int dateColumn = label("lblDate")->x();
        const int timeColumn = label("lblStudyTime")->x();
        const int totalColumn = label("lblTotal")->x();
        const int right =
            lessons->viewport()->mapTo(toolWindow(), lessons->viewport()->rect().topRight()).x();
        QStringList misplaced;
        for (int u = 0; u < topLevelCount(unitTree); ++u) {
            ShownNode unit = topLevelNode(unitTree, u);
            const QPoint at = unit.rect().center();
            movePointer(unitTree->viewport(), at);
            QTest::mouseClick(unitTree->viewport(), Qt::LeftButton, {}, at);
            QVERIFY(topLevelCount(lessons) > 0);
            for (int l = 0; l < topLevelCount(lessons); ++l) {
                ShownNode lesson = topLevelNode(lessons, l);
                lessons->expand(lesson.index());
                const QList<QRect> lessonPieces = pieces(lessons, lesson);
                // The count is tested first, so last() is never called on an empty list. Four tabs
                // make five pieces, and the fifth must start at the total heading.
                if (lessonPieces.size() != 5 || lessonPieces.last().left() != totalColumn ||
                    lessonPieces.last().right() > right)
                    misplaced << describe(lesson, lessonPieces);
                for (int t = 0; t < lesson.childCount(); ++t) {
                    const QList<QRect> toolPieces = pieces(lessons, lesson.child(t));
                    // A tool row has two tabs: its second piece belongs under the date, its third
                    // under the study time.
                    if (toolPieces.size() != 3 || toolPieces.at(1).left() != dateColumn ||
                        toolPieces.at(2).left() != timeColumn || toolPieces.at(2).right() > right)
                        misplaced << describe(lesson.child(t), toolPieces);
                }
            }
        }
        QVERIFY2(misplaced.isEmpty(),
                 qPrintable(QStringLiteral("headings at %1, %2 and %3, the tree's right edge at %4:\n")
                                .arg(dateColumn)
                                .arg(timeColumn)
                                .arg(totalColumn)
                                .arg(right) +
                            misplaced.join(u'\n')));
    }
};

QTEST_MAIN(TestSampleCourse)
#include "tst_samplecourse.moc"
