#include "ToolFixture.h"

#include <QCursor>
#include <QTreeView>

using namespace tallyboard::testing;

namespace {

// The pixels of the rectangle (in the window's points) that differ between the window's picture
// and the skin's picture drawn from the point `from`, both in device pixels.
int differingPixels(const QImage& window, const QImage& picture, const QRect& rect, QPoint from, qreal ratio)
{
    int differing = 0;
    const QRect pixels(rect.topLeft() * ratio, rect.size() * ratio);
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (window.pixel(x, y) != picture.pixel(x - int(from.x() * ratio), y - int(from.y() * ratio)))
                ++differing;
    return differing;
}

} // namespace

// The skin's pictures on a screen of two pixels to the point (QT_SCALE_FACTOR=2, set by ctest) and
// of one: the window shows the double-size pictures where the screen has them, the plain ones
// otherwise, pixel for pixel where no text lies.
class TestHighDensity : public ToolTest {
    Q_OBJECT

private slots:
    void thePicturesAreTheScreensOwnSize()
    {
        QVERIFY(init(2, false));
        start();
        QWidget* window = toolWindow();
        QTRY_VERIFY(window && window->isVisible());
        const qreal ratio = window->devicePixelRatioF();
        const QString size = ratio > 1 ? QStringLiteral("@2x") : QString();
        const QImage back(installation->gui() + QStringLiteral("/tallyboard_back") + size + QStringLiteral(".bmp"));
        const QImage panel(installation->gui() + QStringLiteral("/lesson_panel") + size + QStringLiteral(".bmp"));
        QVERIFY(!back.isNull() && !panel.isNull());
        QCOMPARE(back.width(), qRound(640 * ratio));

        const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(640, 480) * ratio);
        // The header's tally marks, and the lesson tree's corner below its rows.
        QCOMPARE(differingPixels(shown, back.convertToFormat(QImage::Format_RGB32), QRect(440, 8, 180, 44), {}, ratio), 0);
        QTreeView* lessons = tree("SSLessonTree");
        const QPoint viewport = lessons->viewport()->mapTo(window, QPoint(0, 0));
        const QRect corner(viewport + QPoint(290, 290), QSize(70, 45));
        QVERIFY(lessons->indexAt(corner.topLeft() - viewport) == QModelIndex()); // no row there
        QCOMPARE(differingPixels(shown, panel.convertToFormat(QImage::Format_RGB32), corner, viewport, ratio), 0);

        // The pointing hand over a unit, at the screen's size, its hot spot on the same point.
        const ShownNode unit = node("SSUnitTree", QStringLiteral("1.3"));
        QVERIFY(unit);
        movePointer(tree("SSUnitTree")->viewport(), unit.rect().center());
        QTRY_VERIFY(QGuiApplication::overrideCursor());
        const QCursor* hand = QGuiApplication::overrideCursor();
        QCOMPARE(hand->pixmap().devicePixelRatio(), ratio > 1 ? 2.0 : 1.0);
        QCOMPARE(hand->pixmap().deviceIndependentSize(), QSizeF(32, 32));
        QCOMPARE(hand->hotSpot(), QPoint(12, 1));
    }
};

QTEST_MAIN(TestHighDensity)
#include "tst_highdensity.moc"
