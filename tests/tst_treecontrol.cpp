/*
 * Drives a tree control the way a program and a user would, by adding nodes, sending mouse and key
 * events and grabbing its pixels, and checks the answers. The init slot builds a fresh window with
 * the tree and a second widget, and cleanup destroys them, so no test sees another's nodes. Tests
 * write through node handles and read back through the handles and through ShownNode, which
 * reaches the same node by its model index, so both sides must agree. Calls expected to fail run
 * inside errorOf, which turns the failure into a number to compare. The tab stop tests call the
 * parsing and column functions directly and need the tree for little more than its font.
 */
#include "controls/TabStops.h"
#include "platform/Conversions.h"
#include "controls/TreeControl.h"
#include "ErrorOf.h"
#include "ShownNode.h"
#include "platform/ColorValue.h"
#include "platform/User32.h"

#include <tallyboard/AutomationError.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace tallyboard;
using namespace tallyboard::testing;

namespace {

// The end of a text area no text reaches.
constexpr int Far = 100000;

// The leftmost and rightmost x of pixels close to colour in the rows of rect, or -1.
std::pair<int, int> inkColumns(const QImage& image, const QRect& rect, QColor colour)
{
    // Both stay -1 until the first match, so callers can test either one to learn whether the
    // colour was found at all.
    int left = -1;
    int right = -1;
    // Columns are clipped to the image but rows are not, so rect must lie within the image's
    // height.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = qMax(0, rect.left()); x <= qMin(image.width() - 1, rect.right()); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The tolerance lets the blended edges of letters count as ink. For pure red, (200,
            // 50, 50) matches with differences of 55, 50 and 50, while (195, 0, 0) is off by 60
            // and does not.
            if (qAbs(pixel.red() - colour.red()) < 60 && qAbs(pixel.green() - colour.green()) < 60 &&
                qAbs(pixel.blue() - colour.blue()) < 60) {
                left = left < 0 ? x : qMin(left, x);
                right = qMax(right, x);
            }
        }
    return {left, right};
}

} // namespace

class TestTreeControl : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    // The tree and the other widget are children of window, so both pointers dangle after cleanup
    // until the next init sets them again.
    TreeControl* tree = nullptr;
    QWidget* other = nullptr;

    // The index is looked up on each call, so a row must be asked for again after anything that
    // moves it, such as expanding, scrolling or a larger font.
    ShownNode shown(const TreeNode& node) const { return ShownNode(tree, tree->indexOf(node)); }
    QRect rowOf(const TreeNode& node) const { return shown(node).rect(); }
    QPoint rowCentre(const TreeNode& node) const { return rowOf(node).center(); }

private slots:
    // Runs before each test, and before each row of a test with a data table, so the rows do not
    // share nodes either.
    void init()
    {
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        tree = new TreeControl(window.get()); // owned by the window
        // The tree ends at x 309 and the other widget starts at 320, so a point inside one is
        // never inside the other.
        tree->setGeometry(10, 10, 300, 200);
        other = new QWidget(window.get());
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(320, 10, 50, 50);
        window->show();
        // Row rectangles, grabs and mouse events depend on a laid out, visible window, so no test
        // starts before it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    // With the redraw off, nodes are built outside the view and join it when it is on again.
    void redrawOnAndOff_data()
    {
        QTest::addColumn<bool>("redraw");
        QTest::newRow("redraw on") << true;
        QTest::newRow("redraw off") << false;
    }

    void nodesAreAddedInOrderUnderTheirRelatives_data() { redrawOnAndOff_data(); }
    void nodesAreAddedInOrderUnderTheirRelatives()
    {
        QFETCH(bool, redraw);
        // In the redraw off row, the additions and the lookup by key below run before the nodes
        // have joined the view.
        tree->setRedraw(redraw);
        TreeNodes& nodes = tree->Nodes();
        nodes.Add(QStringLiteral("1.1"), QStringLiteral("first"));
        nodes.Add(QStringLiteral("1.2"), QStringLiteral("second"));
        nodes.Add(QStringLiteral("1.1"), tvwChild, QStringLiteral("1.1.1"), QStringLiteral("child a"));
        nodes.Add(QStringLiteral("1.1"), tvwChild, QStringLiteral("1.1.2"), QStringLiteral("child b"));
        QCOMPARE(nodes.Item(QStringLiteral("1.1.2")).Text(), QStringLiteral("child b"));
        tree->setRedraw(true);

        // These checks read the view, so they have to come after the redraw is on again.
        QCOMPARE(topLevelCount(tree), 2);
        QCOMPARE(topLevelNode(tree, 1).text(), QStringLiteral("second"));
        const ShownNode first = topLevelNode(tree, 0);
        QCOMPARE(first.childCount(), 2);
        QCOMPARE(first.child(1).key(), QStringLiteral("1.1.2"));
        QCOMPARE(nodes.Item(QStringLiteral("1.1.1")).Text(), QStringLiteral("child a"));
        QCOMPARE(nodes.Item(QStringLiteral("1.2")).Key(), QStringLiteral("1.2"));
        // The count takes in children too: two top-level nodes and two under the first.
        QCOMPARE(nodes.Count(), 4);

        // In the redraw off row the new node is still outside the view when Clear runs. Clear must
        // drop it as well, or it would turn up once the redraw is on.
        tree->setRedraw(redraw);
        nodes.Add(QStringLiteral("1.3"), QStringLiteral("dropped"));
        nodes.Clear();
        tree->setRedraw(true);
        QCOMPARE(topLevelCount(tree), 0);
        QCOMPARE(errorOf([&] { nodes.Item(QStringLiteral("1.1")); }), 5);
        nodes.Add(QStringLiteral("1.1"), QStringLiteral("again")); // keys are free again
        QCOMPARE(nodes.Count(), 1);
    }

    void badNodeOperationsFail_data()
    {
        // The number is a position in the list of calls in the test, so rows and calls must be
        // kept in the same order.
        QTest::addColumn<int>("operation");
        QTest::newRow("duplicate top-level key") << 0;
        QTest::newRow("duplicate child key") << 1;
        QTest::newRow("unknown relative") << 2;
        QTest::newRow("unsupported relationship") << 3;
        QTest::newRow("unknown key") << 4;
        QTest::newRow("font size zero") << 5;
    }
    void badNodeOperationsFail()
    {
        QFETCH(int, operation);
        TreeNodes& nodes = tree->Nodes();
        // Takes the key 1.1, which the two duplicate rows then try to use again and which the
        // unsupported relationship names as its relative.
        const TreeNode unit = nodes.Add(QStringLiteral("1.1"), QStringLiteral("unit"));
        // The calls are only stored here and one of them runs per row. The font call goes through
        // a temporary copy because unit is const; the copy stands for the same node.
        const QList<std::function<void()>> calls{
            [&] { nodes.Add(QStringLiteral("1.1"), QStringLiteral("again")); },
            [&] {
                nodes.Add(QStringLiteral("1.1"), tvwChild, QStringLiteral("1.1"), QStringLiteral("again"));
            },
            [&] {
                nodes.Add(QStringLiteral("9.9"), tvwChild, QStringLiteral("9.9.1"), QStringLiteral("orphan"));
            },
            [&] { nodes.Add(QStringLiteral("1.1"), 1, QStringLiteral("1.1.1"), QStringLiteral("sibling")); },
            [&] { nodes.Item(QStringLiteral("1.2")); },
            [&] { TreeNode(unit).setFontSize(0); },
        };
        QCOMPARE(errorOf(calls.at(operation)), 5);
        // A refused operation must leave the tree as it was, with neither a half-added node nor a
        // lost one.
        QCOMPARE(nodes.Count(), 1);
    }

    void nodePropertiesReadBack_data() { redrawOnAndOff_data(); }
    void nodePropertiesReadBack()
    {
        QFETCH(bool, redraw);
        tree->setRedraw(redraw);
        const TreeNode node = tree->Nodes().Add(QStringLiteral("1.1"), QStringLiteral("unit"));
        // Without colours of its own a node reports the palette's text colour, and NoColor for its
        // background.
        QCOMPARE(node.ForeColor(), colorValue(tree->palette().color(QPalette::Text)));
        QCOMPARE(node.BackColor(), NoColor);

        // A handle refers to a node and does not hold its properties, so what is set through this
        // copy is read back through the const original.
        TreeNode changed = node;
        changed.setForeColor(rgbValue(92, 82, 66));
        changed.setBackColor(rgbValue(189, 189, 133));
        QCOMPARE(node.ForeColor(), rgbValue(92, 82, 66));
        QCOMPARE(node.BackColor(), rgbValue(189, 189, 133));
        QCOMPARE(shown(node).foreground().color(), QColor(92, 82, 66));
        changed.setBackColor(NoColor);
        QCOMPARE(node.BackColor(), NoColor);
        // NoColor has to take the background role away, not store a colour under it, or the row
        // would cover the picture behind it.
        QVERIFY(!shown(node).data(Qt::BackgroundRole).isValid());

        QCOMPARE(node.FontBold(), tree->font().bold());
        changed.setFontBold(true);
        changed.setFontSize(14);
        QVERIFY(node.FontBold());
        // The cast is needed because QCOMPARE wants both sides to have the same type.
        QCOMPARE(node.FontSize(), qint16(14));
        // Size and weight are changed on top of the tree's font, so the family still comes from
        // there.
        QCOMPARE(shown(node).font().family(), tree->font().family());
        changed.setFontBold(false);
        QCOMPARE(node.FontSize(), qint16(14)); // one change keeps the other

        tree->Nodes().Add(QStringLiteral("1.1"), tvwChild, QStringLiteral("1.1.1"), QStringLiteral("lesson"));
        changed.setExpanded(true);
        QVERIFY(node.Expanded());
        QVERIFY(shown(node).isExpanded());
        changed.setSelected(true);
        QVERIFY(node.Selected());
        changed.setSelected(false);
        // Checks the view's whole selection, so clearing the mark must not hand it to some other
        // row.
        QVERIFY(tree->selectionModel()->selectedIndexes().isEmpty());

        // In the redraw off row everything above was set before this call, so expansion and font
        // have to survive the node's move into the view.
        tree->setRedraw(true);
        QVERIFY(node.Expanded());
        QCOMPARE(node.FontSize(), qint16(14));
        QCOMPARE(topLevelCount(tree), 1);
    }

    // The colours are far apart in at least one channel, so none is taken for another: yellow
    // differs from the green text by 255 in red, and the blue picture matches neither text colour.
    void drawsEachNodeInItsColoursBehindWhichThePictureShows()
    {
        // As large as the viewport, so the picture lies behind both rows out to their right ends.
        QPixmap picture(tree->viewport()->size());
        picture.fill(QColor(0, 0, 255));
        tree->setPicture(picture);
        TreeNode plain = tree->Nodes().Add(QStringLiteral("1.1"), QStringLiteral("HHHH"));
        TreeNode painted = tree->Nodes().Add(QStringLiteral("1.2"), QStringLiteral("HHHH"));
        plain.setForeColor(rgbValue(255, 0, 0));
        plain.setFontSize(16);
        painted.setForeColor(rgbValue(0, 255, 0));
        painted.setBackColor(rgbValue(255, 255, 0));

        // Row rectangles are in viewport coordinates, so grabbing the viewport, not the whole
        // tree, lets them index the image directly.
        const QImage image = tree->viewport()->grab().toImage();
        const QRect plainRow = rowOf(plain);
        const QRect paintedRow = rowOf(painted);
        QVERIFY(inkColumns(image, plainRow, QColor(255, 0, 0)).first >= 0);
        QCOMPARE(inkColumns(image, plainRow, QColor(0, 255, 0)).first, -1);
        QVERIFY(inkColumns(image, paintedRow, QColor(0, 255, 0)).first >= 0);
        // No back colour of its own: the picture shows; a back colour covers it.
        QCOMPARE(image.pixelColor(plainRow.right() - 2, plainRow.center().y()), QColor(0, 0, 255));
        // Sampled two pixels inside the row's right end, beyond the four letters, so the pixel
        // shows what is behind the text.
        QCOMPARE(image.pixelColor(paintedRow.right() - 2, paintedRow.center().y()), QColor(255, 255, 0));
        QVERIFY(plainRow.height() > paintedRow.height()); // the larger font makes a taller row

        tree->setPicture(QPixmap());
        // Nothing has moved since the first grab, so the old row rectangle still fits and the same
        // pixel can be compared.
        const QImage without = tree->viewport()->grab().toImage();
        QVERIFY(without.pixelColor(plainRow.right() - 2, plainRow.center().y()) != QColor(0, 0, 255));
    }

    // An error of 0 means the text is accepted. Stops must be whole numbers that strictly increase
    // and are not negative; spaces around them are allowed. A wholly empty text is valid and gives
    // no stops, yet an empty piece between commas is refused.
    void tabStopsParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("error");
        QTest::addColumn<QList<int>>("stops");
        QTest::newRow("three stops") << "40,190,270" << 0 << QList<int>{40, 190, 270};
        QTest::newRow("spaces") << " 40 , 190 " << 0 << QList<int>{40, 190};
        QTest::newRow("empty") << "" << 0 << QList<int>{};
        QTest::newRow("decreasing") << "190,40" << 5 << QList<int>{};
        QTest::newRow("equal") << "40,40" << 5 << QList<int>{};
        QTest::newRow("negative") << "-5" << 5 << QList<int>{};
        QTest::newRow("not a number") << "40,x" << 5 << QList<int>{};
        QTest::newRow("empty piece") << "40,,90" << 5 << QList<int>{};
    }
    void tabStopsParse()
    {
        QFETCH(QString, text);
        QFETCH(int, error);
        QFETCH(QList<int>, stops);
        // When the parser throws, the assignment does not happen and this stays empty, which is
        // why the failing rows expect an empty list.
        QList<int> parsed;
        QCOMPARE(errorOf([&] { parsed = parseTabStops(text); }), error);
        QCOMPARE(parsed, stops);
    }

    // The numbers passed after the metrics are the x where the text starts, the x where its area
    // ends, and the origin that the stops are measured from.
    void tabsMoveTextToTheNextStop()
    {
        const QFontMetrics metrics(tree->font());
        const QList<int> stops{100, 200, 300};
        const int wide = metrics.horizontalAdvance(QStringLiteral("W"));
        // Text that reaches past a stop moves on to the stop after it; empty pieces take a stop each.
        QCOMPARE(tabbedTextColumns({QStringLiteral("a"), QStringLiteral("b")}, metrics, 20, Far, 0, stops),
                 (QList<int>{20, 100}));
        // The text is cut to just under 120 pixels so that it passes the stop at 100 but not the
        // one at 200. With letters 11 wide, 120 / 11 gives 10 letters, which run from 20 to 130,
        // so the next piece goes to 200.
        QCOMPARE(tabbedTextColumns({QString(QStringLiteral("W")).repeated(120 / wide), QStringLiteral("b")},
                                   metrics, 20, Far, 0, stops),
                 (QList<int>{20, 200}));
        // The first empty piece takes 100 and the second 200, which leaves 300 for the last text.
        QCOMPARE(tabbedTextColumns({QStringLiteral("a"), {}, {}, QStringLiteral("b")}, metrics, 20, Far, 0, stops),
                 (QList<int>{20, 100, 200, 300}));
        // Past the last stop, multiples of four average characters from the origin.
        const int interval = 4 * metrics.averageCharWidth();
        // Where the first piece ends, since it starts at 305.
        const int end = 305 + metrics.horizontalAdvance(QStringLiteral("a"));
        const int next =
            tabbedTextColumns({QStringLiteral("a"), QStringLiteral("b")}, metrics, 305, Far, 5, {}).at(1);
        QCOMPARE((next - 5) % interval, 0);
        // The next column is the first multiple at least one average character past the text. With
        // an average of 7 and an "a" 8 wide, the text ends at 313 and the interval is 28. From
        // origin 5 the multiples fall on 313 and 341; 313 is closer than 320, so the answer is
        // 341, which is below 348.
        QVERIFY(next >= end + metrics.averageCharWidth());
        QVERIFY(next < end + metrics.averageCharWidth() + interval);
    }

    // The last piece ends at the text area's end (360) when it would pass it, taking room from the
    // columns left empty before it, never from the text before it.
    void aLastPieceEndsAtTheEdge_data()
    {
        QTest::addColumn<QStringList>("pieces"); // "W" + n: n wide letters
        QTest::addColumn<QString>("expected");   // "stop" (where the tab put it), "edge", or a number
        QTest::newRow("fits at its stop") << QStringList{"a", "", "", "W2"} << "stop";
        // With letters 11 wide the piece needs 88 pixels and would run from 300 to 388. It starts
        // at 272 instead, inside the empty column that begins at 200.
        QTest::newRow("into the empty columns") << QStringList{"a", "", "", "W8"} << "edge";
        // Ending at 360 would need a start left of the first text, so the piece stops at 100, the
        // first column after it, and runs past the edge.
        QTest::newRow("no further than the column after the text") << QStringList{"a", "", "", "W40"} << "100";
        // The column at 100 holds text, so there is no room to take: the piece stays at 200
        // although it passes 360.
        QTest::newRow("no empty column before it") << QStringList{"a", "W5", "W16"} << "stop";
        // Nine letters of 11 run from 20 to 119, so the empty piece goes to 200 and the last one
        // to 300. It can still move back to 272 without touching the first text.
        QTest::newRow("the text before it ends past a stop") << QStringList{"W9", "", "W8"} << "edge";
        // No tab comes before it, so it keeps its start at 20 however wide it is.
        QTest::newRow("a single piece stays") << QStringList{"W60"} << "stop";
    }
    void aLastPieceEndsAtTheEdge()
    {
        QFETCH(QStringList, pieces);
        QFETCH(QString, expected);
        const QFontMetrics metrics(tree->font());
        for (QString& piece : pieces)
            if (piece.startsWith(u'W'))
                piece = QString(u'W').repeated(piece.mid(1).toInt());
        const QList<int> stops{100, 200, 300};
        // The same call with an end out of reach shows where the tabs alone put each piece, which
        // gives the rows marked "stop" their expected value.
        const QList<int> atStops = tabbedTextColumns(pieces, metrics, 20, Far, 0, stops);
        const QList<int> columns = tabbedTextColumns(pieces, metrics, 20, 360, 0, stops);
        // Only the last piece may move; the columns before it must not depend on where the area
        // ends.
        QCOMPARE(columns.first(columns.size() - 1), atStops.first(atStops.size() - 1));
        const int last = columns.last();
        if (expected == QLatin1String("stop"))
            QCOMPARE(last, atStops.last());
        else if (expected == QLatin1String("edge"))
            QCOMPARE(last + metrics.horizontalAdvance(pieces.last()), 360);
        else
            QCOMPARE(last, expected.toInt());
    }

    void nodeTextIsDrawnInColumnsAtTheTabStops()
    {
        tree->setTabStops(QStringLiteral("120,220"));
        TreeNode node = tree->Nodes().Add(QStringLiteral("1.1"), QStringLiteral(" 1\tHH\tHH"));
        node.setForeColor(rgbValue(255, 0, 0));
        // Another handle to the same node, so expanding it below is what brings the child into
        // view.
        TreeNode parent = node;
        TreeNode child = tree->Nodes().Add(QStringLiteral("1.1"), tvwChild, QStringLiteral("1.1.1"),
                                           QStringLiteral("a\tHH"));
        child.setForeColor(rgbValue(255, 0, 0));
        parent.setExpanded(true);

        const int origin = tree->tabOrigin();
        // One rectangle for each piece between tabs, in viewport coordinates.
        const QList<QRect> columns = tree->textColumns(node);
        QCOMPARE(columns.size(), 3);
        QCOMPARE(columns.at(1).left(), origin + 120);
        QCOMPARE(columns.at(2).left(), origin + 220);
        // Stops are measured from the node area's edge, so an indented child lines up with its parent.
        QCOMPARE(tree->textColumns(child).at(1).left(), origin + 120);

        const QImage image = tree->viewport()->grab().toImage();
        const QRect row = rowOf(node);
        // The search starts at 100 past the origin to leave out the first column's text, so the
        // leftmost ink belongs to the second. The four pixels allowed are for the blank space a
        // letter has at its left side.
        const auto [left, right] =
            inkColumns(image, QRect(origin + 100, row.top(), 200, row.height()), Qt::red);
        QVERIFY2(left >= origin + 120 && left <= origin + 124, qPrintable(QString::number(left)));
        QVERIFY(right >= origin + 220);
        // Starts two pixels after the second column and ends just short of the third. With an
        // origin of 0 and a column ending at 140, it covers x 142 to 218.
        const auto gap = inkColumns(image,
                                    QRect(columns.at(1).right() + 2, row.top(),
                                          origin + 219 - columns.at(1).right() - 2, row.height()),
                                    Qt::red);
        QCOMPARE(gap.first, -1); // nothing drawn between the columns
    }

    void hitTestUsesTheMouseEventsCoordinates()
    {
        const TreeNode first = tree->Nodes().Add(QStringLiteral("1.1"), QStringLiteral("first"));
        const TreeNode second = tree->Nodes().Add(QStringLiteral("1.2"), QStringLiteral("second"));
        QSignalSpy moves(tree, &TreeControl::MouseMove);
        QTest::mouseMove(tree->viewport(), rowCentre(second));
        // The move may arrive through the event loop, so the test waits for the signal before
        // reading its arguments.
        QTRY_VERIFY(!moves.isEmpty());
        const float x = moves.last().at(2).toFloat();
        const float y = moves.last().at(3).toFloat();
        // The coordinates go from the signal to HitTest without scaling, so the two must use the
        // same unit and the same corner as zero.
        QCOMPARE(tree->HitTest(qint32(x), qint32(y)), second);
        QCOMPARE(tree->HitTest(rowCentre(first).x(), rowCentre(first).y()), first);
        const QRect last = rowOf(second);
        // Five pixels below the last row is still inside the viewport, but no node is there, so
        // the result must be an empty node.
        QVERIFY(!tree->HitTest(last.center().x(), last.bottom() + 5));
    }

    // Rows scrolled out of view are not under any point: not below the tree, not above it.
    void hitTestFindsNoNodeOutOfView()
    {
        for (int i = 1; i <= 60; ++i)
            tree->Nodes().Add(QStringLiteral("1.%1").arg(i), QStringLiteral("unit %1").arg(i));
        // Scrolling halfway leaves hidden rows both above and below. Points just outside the
        // viewport would therefore land on real rows if only row positions were compared.
        tree->verticalScrollBar()->setValue(tree->verticalScrollBar()->maximum() / 2);
        const int x = tree->viewport()->width() / 2;
        QVERIFY(tree->HitTest(x, 2));
        QVERIFY(tree->HitTest(x, tree->viewport()->height() - 2));
        QVERIFY(!tree->HitTest(x, -5));
        QVERIFY(!tree->HitTest(x, tree->viewport()->height() + 5));
    }

    void pressOverANodeRaisesDownThenClickThenUp()
    {
        const TreeNode node = tree->Nodes().Add(QStringLiteral("1.1"), QStringLiteral("unit"));
        QStringList events;
        connect(tree, &TreeControl::MouseDown, this, [&](qint16 button, qint16, float, float) {
            events << QStringLiteral("down %1").arg(button);
        });
        connect(tree, &TreeControl::NodeClick, this, [&](TreeNode clicked) {
            // Records whether the left button is still down when the click is raised, which shows
            // that it comes with the press and not with the release.
            events << QStringLiteral("click ") + clicked.Key() +
                          (QGuiApplication::mouseButtons() & Qt::LeftButton ? QStringLiteral(" held")
                                                                            : QString());
        });
        connect(tree, &TreeControl::MouseUp, this,
                [&](qint16 button, qint16, float, float) { events << QStringLiteral("up %1").arg(button); });

        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rowCentre(node));
        QCOMPARE(events, (QStringList{"down 1", "click 1.1 held", "up 1"}));
        QVERIFY(node.Selected()); // the control's own selection mark

        events.clear();
        QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, rowCentre(node));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(50, 150)); // below the nodes
        // Neither the right button nor a press on the empty area raises a node click, while down
        // and up are still reported for both.
        QCOMPARE(events, (QStringList{"down 2", "up 2", "down 1", "up 1"}));
    }

    void onlyTheLeftButtonMarksANode_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void onlyTheLeftButtonMarksANode()
    {
        QFETCH(Qt::MouseButton, button);
        const TreeNode marked = tree->Nodes().Add(QStringLiteral("1.1"), QStringLiteral("marked"));
        const TreeNode pressed = tree->Nodes().Add(QStringLiteral("1.2"), QStringLiteral("pressed"));
        // Marks another node first, so the test notices both a mark that moves and a mark that is
        // merely lost.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rowCentre(marked));
        QVERIFY(marked.Selected());
        QTest::mouseClick(tree->viewport(), button, {}, rowCentre(pressed));
        // Qt delivers the second press of a double click through a different handler, so that path
        // has to leave the mark alone too.
        QTest::mouseDClick(tree->viewport(), button, {}, rowCentre(pressed));
        QVERIFY(!pressed.Selected());
        QVERIFY(marked.Selected());
        QVERIFY(tree->hasFocus());
    }

    // A hand moves while the button is down: neither a jitter nor a drag onto another node marks it.
    void movingWithTheButtonDownMarksNothing()
    {
        TreeNode pressed = tree->Nodes().Add(QStringLiteral("1.1"), QStringLiteral("pressed"));
        // Within this test the name stands for a node and hides the widget member.
        const TreeNode other = tree->Nodes().Add(QStringLiteral("1.2"), QStringLiteral("other"));
        QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, rowCentre(pressed));
        // With the mark cleared while the button is down, any mark found at the end must come from
        // the moves or the release.
        pressed.setSelected(false); // as the window's click handler does
        // First a single pixel within the same row, then onto the other node.
        for (const QPoint to : {rowCentre(pressed) + QPoint(1, 0), rowCentre(other)}) {
            // A move during a drag is caused by no button but lists the left one as held, and the
            // event is built by hand to say exactly that.
            QMouseEvent move(QEvent::MouseMove, to, tree->viewport()->mapToGlobal(to), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(tree->viewport(), &move);
        }
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, rowCentre(other));
        QVERIFY(!pressed.Selected());
        QVERIFY(!other.Selected());
    }

    void clicksNeverOpenOrCloseNodes()
    {
        // The node needs a child, since without one there would be nothing to open.
        TreeNode lesson = tree->Nodes().Add(QStringLiteral("1.1.1"), QStringLiteral("lesson"));
        tree->Nodes().Add(QStringLiteral("1.1.1"), tvwChild, QStringLiteral("1.1.1.1"),
                          QStringLiteral("tool"));
        QSignalSpy clicks(tree, &TreeControl::NodeClick);
        const QRect row = rowOf(lesson);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          QPoint(row.left() - tree->indentation() / 2,
                                 row.center().y())); // the branch mark
        // A double click on a row with children expands it in a plain QTreeView, so the control
        // has to suppress that.
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, row.center());
        QVERIFY(!lesson.Expanded());
        // A lower bound, so the test does not fix how many clicks a double click counts for.
        QVERIFY(clicks.size() >= 3);
    }

    void keysReachTheHandlerAndCanBeSwallowed()
    {
        tree->Nodes().Add(QStringLiteral("1.1"), QStringLiteral("first"));
        tree->Nodes().Add(QStringLiteral("1.2"), QStringLiteral("second"));
        // Starts on the first node so that the Down key has somewhere to go.
        tree->setCurrentIndex(topLevelNode(tree, 0).index());
        tree->setFocus();

        QList<QPair<int, int>> seen;
        bool swallow = false;
        // Both arguments are references, so the handler can set them to zero to keep the control
        // from acting on the key.
        connect(tree, &TreeControl::KeyDown, this, [&](qint16& keyCode, qint16& shift) {
            seen.append({keyCode, shift});
            if (swallow)
                keyCode = shift = 0;
        });
        QTest::keyClick(tree, Qt::Key_A, Qt::ShiftModifier);
        QTest::keyClick(tree, Qt::Key_F5);
        // The shift key itself comes first, as on Windows.
        QCOMPARE(seen, (QList<QPair<int, int>>{{16, 1}, {65, 1}, {0x74, 0}}));

        swallow = true;
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(tree->currentIndex(), topLevelNode(tree, 0).index());
        QCOMPARE(seen.last(), (QPair<int, int>{40, 0}));
        swallow = false;
        // The same key now moves the current node, which shows that the handler and not something
        // else held it back before.
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(tree->currentIndex(), topLevelNode(tree, 1).index());
    }

    // The steps of the keys' focus mark: over shown nodes only, a page as many rows as the tree
    // shows, and the mark of a node under a closed parent is that parent.
    void theFocusMarkStepsOverShownNodes()
    {
        // Forty closed units are more than the tree can show at once, and the child under each
        // gives the steps something to pass over.
        for (int unit = 1; unit <= 40; ++unit) {
            const QString key = QStringLiteral("1.%1").arg(unit);
            tree->Nodes().Add(key, key);
            tree->Nodes().Add(key, tvwChild, key + QStringLiteral(".1"), QStringLiteral("child"));
        }
        // An empty node has no key to read, so it is given a name that the comparisons can use.
        const auto keyOf = [](const TreeNode& node) { return node ? node.Key() : QStringLiteral("none"); };
        TreeNode first = tree->Nodes().Item(QStringLiteral("1.1"));
        // There is nothing above the first node, so the step stays where it is instead of giving
        // an empty node.
        QCOMPARE(keyOf(tree->shownNode(first, TreeControl::Step::Up)), QStringLiteral("1.1"));
        QCOMPARE(keyOf(tree->shownNode(first, TreeControl::Step::Down)), QStringLiteral("1.2")); // not its closed child
        QCOMPARE(keyOf(tree->shownNode(first, TreeControl::Step::Last)), QStringLiteral("1.40"));
        first.setExpanded(true);
        QCOMPARE(keyOf(tree->shownNode(first, TreeControl::Step::Down)), QStringLiteral("1.1.1"));
        tree->Nodes().Item(QStringLiteral("1.40")).setExpanded(true);
        QCOMPARE(keyOf(tree->shownNode(first, TreeControl::Step::Last)), QStringLiteral("1.40.1"));
        // First needs no starting node, so it also works when nothing is marked yet.
        QCOMPARE(keyOf(tree->shownNode(TreeNode(), TreeControl::Step::First)), QStringLiteral("1.1"));

        // A page down lands on the last row the tree shows whole; a page up goes back as far.
        const int rows = tree->viewport()->height() / rowOf(first).height();
        const TreeNode page = tree->shownNode(first, TreeControl::Step::PageDown);
        QCOMPARE(tree->indexOf(page), tree->indexAt(QPoint(5, (rows - 1) * rowOf(first).height() + 1)));
        QCOMPARE(keyOf(tree->shownNode(page, TreeControl::Step::PageUp)), QStringLiteral("1.1"));

        // Marked, scrolled into view; under a closed parent the mark is the parent.
        const TreeNode child = tree->Nodes().Item(QStringLiteral("1.40.1"));
        tree->setFocusMark(child);
        QVERIFY(tree->viewport()->rect().contains(rowCentre(child)));
        QCOMPARE(keyOf(tree->focusMark()), QStringLiteral("1.40.1"));
        // Closing the parent hides the marked child, so the mark has to be reported as the nearest
        // node still shown.
        tree->Nodes().Item(QStringLiteral("1.40")).setExpanded(false);
        QCOMPARE(keyOf(tree->focusMark()), QStringLiteral("1.40"));
        // Once its node is gone, the mark must read as empty and not refer to a removed node.
        tree->Nodes().Clear();
        QCOMPARE(keyOf(tree->focusMark()), QStringLiteral("none"));
    }

    void losingTheFocusToAnotherControlIsReported()
    {
        // Focus events arrive only in an active window, so the test activates it and waits before
        // touching the focus.
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QSignalSpy lost(tree, &TreeControl::LostFocus);
        tree->setFocus();
        // The tree must really have the focus first, or moving it to the other widget would give
        // no loss to report.
        QTRY_VERIFY(tree->hasFocus());
        other->setFocus();
        // Exactly one signal is expected for one change of focus.
        QTRY_COMPARE(lost.size(), 1);
    }

    void windowHandleIsTheChildUnderItsArea()
    {
        const WId window_ = window->winId();
        // The tree's geometry is relative to the window, which is the coordinate system the lookup
        // takes its point in.
        QCOMPARE(ChildWindowFromPoint(window_, tree->geometry().center()), tree->hWnd());
        // Calling winId on the tree would make it native, so hWnd has to get its value some other
        // way; internalWinId reads the state without changing it.
        QVERIFY(!tree->internalWinId()); // a handle does not make the control a native window
    }
};

// The class is declared in a source file, so its moc output has to be included here, after the
// declaration.
QTEST_MAIN(TestTreeControl)
#include "tst_treecontrol.moc"
