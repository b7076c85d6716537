/*
 * Checks that setMousePointer and currentMousePointer agree with the override cursor that
 * QGuiApplication holds. That cursor stack is shared by the whole application, so each test leaves
 * it to cleanup to empty it for the next one. The tests move between pointer kinds, then inspect
 * the top cursor and count the stacked entries, which must never exceed one.
 */
#include "platform/MousePointer.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QTest>

using namespace tallyboard;

// Lets the enum serve as a table column and be fetched with QFETCH. The macro specialises a Qt
// template, so it has to stand outside any namespace.
Q_DECLARE_METATYPE(tallyboard::MousePointer)

namespace {

// How many overrides are stacked: each restore takes one away.
int overrideDepth()
{
    // Counting empties the stack, so anything to be checked on the current cursor must be checked
    // before this is called.
    int depth = 0;
    while (QGuiApplication::overrideCursor()) {
        QGuiApplication::restoreOverrideCursor();
        ++depth;
    }
    return depth;
}

QPixmap twoColourPixmap()
{
    // Unequal sides reveal swapped dimensions, and the single red corner on green reveals a
    // picture that was replaced or flipped.
    QImage image(12, 20, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    image.setPixelColor(0, 0, Qt::red);
    return QPixmap::fromImage(image);
}

} // namespace

class TestMousePointer : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void transitions_data();
    void transitions();
    void neverStacksMoreThanOneOverride_data();
    void neverStacksMoreThanOneOverride();
    void customCursorKeepsItsPicture();
    void defaultRemovesAnOverrideSetElsewhere();
};

void TestMousePointer::cleanup()
{
    // Called for its side effect: it removes overrides left behind, even when a test stopped early
    // at a failed check.
    overrideDepth();
}

void TestMousePointer::transitions_data()
{
    QTest::addColumn<MousePointer>("from");
    QTest::addColumn<MousePointer>("to");
    QTest::addColumn<bool>("overridden");
    QTest::addColumn<int>("shape");

    const auto row = [](const char* name, MousePointer from, MousePointer to, bool overridden,
                        Qt::CursorShape shape) {
        QTest::newRow(name) << from << to << overridden << int(shape);
    };
    // Rows that end in Default carry an arrow shape that is never compared, because no override
    // cursor exists then.
    row("default to default", MousePointer::Default, MousePointer::Default, false, Qt::ArrowCursor);
    row("default to hourglass", MousePointer::Default, MousePointer::Hourglass, true, Qt::WaitCursor);
    row("default to custom", MousePointer::Default, MousePointer::Custom, true, Qt::PointingHandCursor);
    row("hourglass to default", MousePointer::Hourglass, MousePointer::Default, false, Qt::ArrowCursor);
    row("hourglass to custom", MousePointer::Hourglass, MousePointer::Custom, true, Qt::PointingHandCursor);
    row("hourglass to hourglass", MousePointer::Hourglass, MousePointer::Hourglass, true, Qt::WaitCursor);
    row("custom to hourglass", MousePointer::Custom, MousePointer::Hourglass, true, Qt::WaitCursor);
    row("custom to default", MousePointer::Custom, MousePointer::Default, false, Qt::ArrowCursor);
}

void TestMousePointer::transitions()
{
    QFETCH(MousePointer, from);
    QFETCH(MousePointer, to);
    QFETCH(bool, overridden);
    QFETCH(int, shape);

    setMousePointer(from);
    QCOMPARE(currentMousePointer(), from);
    setMousePointer(to);
    QCOMPARE(currentMousePointer(), to);

    // The pointer refers to the cursor on Qt's stack and is null when the stack is empty. It must
    // be used before overrideDepth pops that entry.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    QCOMPARE(cursor != nullptr, overridden);
    if (cursor)
        QCOMPARE(int(cursor->shape()), shape);
    QCOMPARE(overrideDepth(), overridden ? 1 : 0);
}

void TestMousePointer::neverStacksMoreThanOneOverride_data()
{
    QTest::addColumn<bool>("endWithCustomPicture");

    QTest::newRow("ending with a shape") << false;
    QTest::newRow("ending with a picture") << true;
}

void TestMousePointer::neverStacksMoreThanOneOverride()
{
    QFETCH(bool, endWithCustomPicture);

    // Twenty changes in a row; if each one pushed a cursor, a single restore would leave nineteen
    // behind.
    for (int i = 0; i < 5; ++i) {
        setMousePointer(MousePointer::Hourglass);
        setMousePointer(MousePointer::Custom);
        setMousePointer(QCursor(twoColourPixmap(), 1, 2));
        setMousePointer(MousePointer::Hourglass);
    }
    if (endWithCustomPicture)
        setMousePointer(QCursor(twoColourPixmap(), 1, 2));
    QCOMPARE(currentMousePointer(), endWithCustomPicture ? MousePointer::Custom : MousePointer::Hourglass);

    QGuiApplication::restoreOverrideCursor();
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // The override was removed through Qt, not through setMousePointer, so the reported pointer
    // has to follow Qt's stack and not a remembered value.
    QCOMPARE(currentMousePointer(), MousePointer::Default);
}

void TestMousePointer::customCursorKeepsItsPicture()
{
    // Starting from the hourglass makes the picture replace an existing override instead of being
    // the first one.
    setMousePointer(MousePointer::Hourglass);
    setMousePointer(QCursor(twoColourPixmap(), 4, 9));

    QCOMPARE(currentMousePointer(), MousePointer::Custom);
    const QCursor* cursor = QGuiApplication::overrideCursor();
    QVERIFY(cursor);
    QCOMPARE(cursor->shape(), Qt::BitmapCursor);
    QCOMPARE(cursor->hotSpot(), QPoint(4, 9));
    QCOMPARE(cursor->pixmap().size(), QSize(12, 20));
    const QImage image = cursor->pixmap().toImage();
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::red));
    // The corner opposite the red one: in a 12 by 20 picture the last pixel is at (11, 19).
    QCOMPARE(image.pixelColor(11, 19), QColor(Qt::darkGreen));
    QCOMPARE(overrideDepth(), 1);
}

void TestMousePointer::defaultRemovesAnOverrideSetElsewhere()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    // A shape set directly through Qt that is neither absent nor the wait cursor is reported as
    // Custom.
    QCOMPARE(currentMousePointer(), MousePointer::Custom);
    setMousePointer(MousePointer::Hourglass);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

    setMousePointer(MousePointer::Default);
    // The hourglass must have replaced the cross cursor, not covered it, or the cross would show
    // again here.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(currentMousePointer(), MousePointer::Default);
}

// Cursors and pixmaps need a GUI application, so the variant without one would not do.
QTEST_MAIN(TestMousePointer)
#include "tst_mousepointer.moc"
