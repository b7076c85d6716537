#include "LargestCourse.h"
#include "ToolFixture.h"
#include "TreeNodeOf.h"

#include <QLabel>
#include <QScrollBar>
#include <QTreeView>

using namespace tallyboard;
using namespace tallyboard::testing;

namespace {

QLabel* label(const char* name)
{
    return toolWindow()->findChild<QLabel*>(QLatin1String(name));
}

// The most the text area of a row may end before the tree's edge.
constexpr int EdgeMargin = 8;

// The widest of the dates from 2000 to 2039 in the locale's short form, in font.
QDate widestShortDate(const QFont& font)
{
    const QFontMetrics metrics(font);
    const QLocale locale = QLocale::system();
    QDate widest;
    int widestAdvance = -1;
    for (QDate date(2000, 1, 1); date.year() < 2040; date = date.addDays(1)) {
        const int advance = metrics.horizontalAdvance(locale.toString(date, QLocale::ShortFormat));
        if (advance > widestAdvance) {
            widestAdvance = advance;
            widest = date;
        }
    }
    return widest;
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

    // Whether a row's pieces stand in their columns: none runs into the next or past the tree's edge
    // (right), and each starts at its heading (none: -1) when the text before it leaves room,
    // except that the last one may end at the edge instead (then left of its heading).
    static bool fitsItsColumns(const QList<QRect>& pieces, const QList<int>& headings, int right)
    {
        int textEnd = -1; // of the pieces with text so far
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const QRect& piece = pieces.at(i);
            if (piece.isEmpty())
                continue;
            if (piece.left() <= textEnd || piece.right() > right)
                return false;
            const int heading = headings.at(i);
            const bool last = i == pieces.size() - 1;
            if (heading >= 0 && textEnd < heading && piece.left() != heading &&
                !(last && piece.left() < heading && piece.right() >= right - EdgeMargin))
                return false;
            textEnd = piece.right();
        }
        return true;
    }

private slots:
    // Run in each shipped language (ctest runs it under C, de_DE and es_ES): every text the tool
    // makes fits its column, and stands under its heading where it fits there. A lesson's total
    // that does not fit at its heading ends at the tree's edge, in the columns its row leaves
    // empty; that is so beside a scroll bar too (the largest course's first unit).
    void everyTextFitsItsColumn_data()
    {
        QTest::addColumn<bool>("largest");
        QTest::addColumn<int>("lessonMinutes");
        QTest::addColumn<int>("toolMinutes");
        QTest::newRow("usual times") << false << 15 * 60 + 45 << 2 * 60 + 5;
        QTest::newRow("two-digit hours") << false << 59 * 60 + 59 << 59 * 60 + 59;
        QTest::newRow("the widest times") << false << 999 * 60 + 59 << 999 * 60 + 59;
        QTest::newRow("usual times beside a scroll bar") << true << 15 * 60 + 45 << 2 * 60 + 5;
        QTest::newRow("the widest times beside a scroll bar") << true << 999 * 60 + 59 << 999 * 60 + 59;
    }
    void everyTextFitsItsColumn()
    {
        QFETCH(bool, largest);
        QFETCH(int, lessonMinutes);
        QFETCH(int, toolMinutes);
        if (largest)
            course = readCourse(sample::largestCourseJson(), QStringLiteral("largest course")).items;
        int tool = 0;
        for (int position = 1; position <= course->Count(); ++position) {
            MenuItem* item = course->itemAt(position);
            switch (item->ToolId().count(u'.')) {
            case 2:
                item->setTotalMinutes(lessonMinutes);
                break;
            case 3:
                // Every other tool is studied; the rest show that they were never entered.
                if (tool++ % 2 == 0) {
                    item->setTotalSeconds(toolMinutes * 60.0);
                    item->setEntered(true);
                } else {
                    item->setTotalSeconds(0);
                    item->setEntered(false);
                }
                break;
            }
        }
        QVERIFY(init(4));
        start();
        QTreeView* unitTree = tree("SSUnitTree");
        QTreeView* lessons = tree("SSLessonTree");
        const int dateColumn = label("lblDate")->x();
        const int timeColumn = label("lblStudyTime")->x();
        const int totalColumn = label("lblTotal")->x();
        auto choose = [&](int unit) {
            const QPoint at = topLevelNode(unitTree, unit).rect().center();
            movePointer(unitTree->viewport(), at);
            QTest::mouseClick(unitTree->viewport(), Qt::LeftButton, {}, at);
        };
        // Every date the course shows is the locale's widest in the tools' font; each unit's fill
        // below reads it from the items.
        choose(0);
        const ShownNode firstLesson = topLevelNode(lessons, 0);
        QVERIFY(firstLesson && firstLesson.childCount() > 0);
        const QDate widest = widestShortDate(firstLesson.child(0).font());
        for (int position = 1; position <= course->Count(); ++position)
            course->itemAt(position)->setLastDate(QDateTime(widest, QTime(9, 0)));

        QStringList misplaced;
        bool besideAScrollBar = false;
        // The sample's units, or the largest course's first unit and the one after it.
        const int units = largest ? 2 : topLevelCount(unitTree);
        for (int step = 1; step <= units; ++step) {
            choose(step % units); // the first unit last, as it is chosen now
            QVERIFY(topLevelCount(lessons) > 0);
            for (int l = 0; l < topLevelCount(lessons); ++l)
                lessons->expand(topLevelNode(lessons, l).index());
            // Lays the tree out, and with it decides whether the scroll bar shows.
            lessons->scrollTo(topLevelNode(lessons, topLevelCount(lessons) - 1).index());
            lessons->scrollToTop();
            besideAScrollBar = besideAScrollBar || lessons->verticalScrollBar()->isVisible();
            const int right = lessons->viewport()->mapTo(toolWindow(), lessons->viewport()->rect().topRight()).x();
            for (int l = 0; l < topLevelCount(lessons); ++l) {
                ShownNode lesson = topLevelNode(lessons, l);
                const QList<QRect> lessonPieces = pieces(lessons, lesson);
                if (lessonPieces.size() != 5 ||
                    !fitsItsColumns(lessonPieces, {-1, -1, dateColumn, timeColumn, totalColumn}, right))
                    misplaced << describe(lesson, lessonPieces);
                for (int t = 0; t < lesson.childCount(); ++t) {
                    const QList<QRect> toolPieces = pieces(lessons, lesson.child(t));
                    if (toolPieces.size() != 3 || !fitsItsColumns(toolPieces, {-1, dateColumn, timeColumn}, right))
                        misplaced << describe(lesson.child(t), toolPieces);
                }
            }
        }
        QCOMPARE(besideAScrollBar, largest);
        QVERIFY2(misplaced.isEmpty(),
                 qPrintable(QStringLiteral("in %1: headings at %2, %3 and %4:\n")
                                .arg(QLocale::system().name())
                                .arg(dateColumn)
                                .arg(timeColumn)
                                .arg(totalColumn) +
                            misplaced.join(u'\n')));
    }
};

QTEST_MAIN(TestSampleCourse)
#include "tst_samplecourse.moc"
