/*
 * Checks an ImageButton from outside, through the pixels it draws, the signals it emits and the
 * errors it raises. Most tests put the button on a 640 x 480 window, run setUp with a SetUp that
 * differs from the defaults in the field under test, then grab an image or move a simulated
 * pointer. The backdrop is painted in flat colours, so a single pixel tells which part of the
 * picture the button took. The last test skips setUp and makes faulty or misplaced calls on a new
 * button.
 */
#include "controls/ImageButton.h"

#include <tallyboard/AutomationError.h>

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <utility>

using tallyboard::ImageButton;

namespace {

// Where the window puts its exit button on its 640 x 480 background.
const QRect ButtonRect(271, 455, 98, 25);
// Fills everything outside the area behind the button. No test expects it, so it shows up only if
// the wrong part of the picture is taken.
const QColor Elsewhere(Qt::blue);
// Behind the button: red under its left end, yellow from x = 300 on (under the caption too).
const QColor BehindLeft(Qt::red);
const QColor BehindRest(Qt::yellow);
// The window's palette, distinct from all of the picture's colours.
const QColor WindowColor(Qt::green);

// The window's background as a picture of the given size, laid out in 640 x 480 coordinates.
// The colour boundaries fall on even coordinates so a half-size picture scales back cleanly.
QPixmap background(const QSize& size)
{
    // A new QPixmap has undefined content, so it is filled before anything is painted on it.
    QPixmap picture(size);
    picture.fill(Elsewhere);
    QPainter painter(&picture);
    // Lets the rectangles below stay in window coordinates for any picture size. At 320 x 240 the
    // factor is 0.5 and the boundary at x = 300 falls exactly on pixel 150.
    painter.scale(size.width() / 640.0, size.height() / 480.0);
    painter.fillRect(QRect(260, 440, 40, 40), BehindLeft);
    painter.fillRect(QRect(300, 440, 80, 40), BehindRest);
    return picture;
}

// The defaults describe a set-up that works; a test changes just the fields it is about.
struct SetUp {
    QPixmap picture = background(QSize(640, 480));
    qint16 mode = ImageButton::BackdropBehind;
    // The command number, the caption and two further fields, separated by commas.
    QString stateText = QStringLiteral("109,Exit,0,0");
    bool apply = true;
};

// The window's own sequence of calls.
void setUp(ImageButton& button, const SetUp& with = {})
{
    // AddButton has to come before the menu, apply and show calls, each of which is refused while
    // there is no button.
    button.Move(271, 455, 98, 25);
    button.setProperty("ImageFolder", QStringLiteral("/course/bitmaps"));
    // 640 and 480 are the size of the coordinate system, not of the picture, which may be smaller.
    // 271 and 455 repeat the button's position, so that it can find its own part of the backdrop.
    button.SetBackdrop(with.picture, 640, 480, 271, 455, with.mode);
    button.AddButton(QStringLiteral("ExitButton"));
    button.SetButtonMenu(QStringLiteral("ExitMenu"), with.stateText);
    if (with.apply)
        button.ApplyButtons();
    button.ShowButton(QStringLiteral("ExitButton"));
}

// The name given to AddButton and the text "1"; the enter, leave and press signals are all
// expected to carry this pair.
const QVariantList ExitButtonArguments{QStringLiteral("ExitButton"), QStringLiteral("1")};
const QPoint OutsideButton(10, 10);

using Call = std::function<void(ImageButton&)>;

} // namespace

// Where a slot has a _data partner, it runs once for each row of that partner.
class TestImageButton : public QObject {
    Q_OBJECT

private slots:
    void init();
    void drawsBackdropBehindItself_data();
    void drawsBackdropBehindItself();
    void drawsCaption_data();
    void drawsCaption();
    void showsHoverAndPressedLooks();
    void reportsPointerAndClicks_data();
    void reportsPointerAndClicks();
    void movesOverTheButtonStayWithIt_data();
    void movesOverTheButtonStayWithIt();
    void rejectsBadSetUp_data();
    void rejectsBadSetUp();
};

// Qt Test calls this before each test function and again for each data row.
void TestImageButton::init()
{
    // Off every window: each test's window then sees the pointer come in, whatever the last
    // test left behind.
    QCursor::setPos(-100, -100);
}

void TestImageButton::drawsBackdropBehindItself_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<qint16>("mode");
    QTest::addColumn<bool>("apply");
    QTest::addColumn<QColor>("leftEnd");
    QTest::addColumn<QColor>("rightEnd");

    // Where the button draws nothing, the window's own background shows.
    const QSize full(640, 480);
    QTest::newRow("picture of the window's size") << full << qint16(1) << true << BehindLeft << BehindRest;
    QTest::newRow("half-size picture, scaled up")
        << QSize(320, 240) << qint16(1) << true << BehindLeft << BehindRest;
    // With mode 0 the picture is accepted but not drawn.
    QTest::newRow("no backdrop") << full << qint16(0) << true << WindowColor << WindowColor;
    // SetBackdrop alone changes nothing on screen; the picture appears only after ApplyButtons.
    QTest::newRow("before ApplyButtons") << full << qint16(1) << false << WindowColor << WindowColor;
}

void TestImageButton::drawsBackdropBehindItself()
{
    QFETCH(QSize, pictureSize);
    QFETCH(qint16, mode);
    QFETCH(bool, apply);
    QFETCH(QColor, leftEnd);
    QFETCH(QColor, rightEnd);

    // The window is never shown: grab() renders it off screen, and isVisibleTo() tells whether the
    // button would appear if it were.
    QWidget window;
    window.resize(640, 480);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, WindowColor);
    window.setPalette(palette);
    auto* button = new ImageButton(&window);
    SetUp with;
    with.picture = background(pictureSize);
    with.mode = mode;
    with.apply = apply;
    setUp(*button, with);

    QCOMPARE(button->geometry(), ButtonRect);
    QCOMPARE(button->property("ImageFolder").toString(), QStringLiteral("/course/bitmaps"));
    QVERIFY(button->isVisibleTo(&window));
    // Grabs just the button's area, so pixel positions count from its corner. Point (3, 3) is
    // (274, 458) in the window, in the red part, and (94, 21) is (365, 476), in the yellow part.
    // Grabbing the window rather than the button lets the window's colour show where the button
    // draws nothing.
    const QImage look = window.grab(ButtonRect).toImage();
    // Away from the caption in the middle.
    QCOMPARE(look.pixelColor(3, 3), leftEnd);
    QCOMPARE(look.pixelColor(94, 21), rightEnd);
}

void TestImageButton::drawsCaption_data()
{
    QTest::addColumn<QString>("stateText");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Exit") << QStringLiteral("109,Exit,0,0") << QStringLiteral("Exit");
    QTest::newRow("empty caption") << QStringLiteral("109,,0,0") << QString();
    // The caption is what lies between the first comma and the second to last, so it may itself
    // contain commas: taking "109," from the front and ",0,0" from the end leaves "Exit, now,".
    QTest::newRow("commas in the caption")
        << QStringLiteral("109,Exit, now,,0,0") << QStringLiteral("Exit, now,");
}

void TestImageButton::drawsCaption()
{
    QFETCH(QString, stateText);
    QFETCH(QString, caption);

    QWidget window;
    window.resize(640, 480);
    auto* button = new ImageButton(&window);
    SetUp with;
    with.stateText = stateText;
    setUp(*button, with);

    QCOMPARE(button->Caption(), caption);
    QCOMPARE(button->CommandNumber(), 109);
    const QImage look = button->grab().toImage();
    int captionPixels = 0;
    // All yellow behind, from x = 300 of the window (29 in the button) on.
    const QRect middle(34, 4, 60, 17);
    // right() and bottom() of a QRect are the last pixels inside it, hence the <= in both loops.
    for (int y = middle.top(); y <= middle.bottom(); ++y) {
        for (int x = middle.left(); x <= middle.right(); ++x) {
            if (look.pixelColor(x, y) != BehindRest)
                ++captionPixels;
        }
    }
    // Works in both directions: a caption must change at least one pixel, and an empty one must
    // leave the area entirely yellow.
    QCOMPARE(captionPixels > 0, !caption.isEmpty());
}

void TestImageButton::showsHoverAndPressedLooks()
{
    QWidget window;
    window.resize(640, 480);
    auto* button = new ImageButton(&window);
    setUp(*button);
    window.show();
    // Pointer events reach the button reliably only once the window is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy entered(button, &ImageButton::ButtonGotFocus);
    QSignalSpy left(button, &ImageButton::ButtonLostFocus);

    // Gives the pointer a known place outside first, so that the next move is a true entry. The
    // image taken here is the reference for the other looks.
    QTest::mouseMove(&window, OutsideButton);
    const QImage normal = button->grab().toImage();

    QTest::mouseMove(button, button->rect().center());
    QTRY_COMPARE(entered.count(), 1);
    const QImage hover = button->grab().toImage();
    // The looks differ in brightness: hover is lighter than normal and pressed is darker. Both are
    // measured at a point away from the caption.
    QVERIFY(hover.pixelColor(3, 3).lightness() > normal.pixelColor(3, 3).lightness());
    QVERIFY(hover.pixelColor(0, 0) != normal.pixelColor(0, 0)); // the frame

    QTest::mousePress(button, Qt::LeftButton);
    const QImage pressed = button->grab().toImage();
    QVERIFY(pressed.pixelColor(3, 3).lightness() < normal.pixelColor(3, 3).lightness());
    QVERIFY(pressed != hover);
    QTest::mouseRelease(button, Qt::LeftButton);
    // The pointer is still over the button after the release, so it returns to the hover look, not
    // the normal one.
    QCOMPARE(button->grab().toImage(), hover);

    QTest::mouseMove(&window, OutsideButton);
    QTRY_COMPARE(left.count(), 1);
    QCOMPARE(button->grab().toImage(), normal);
}

// Disabling the button or its window stops the presses only. Entering and leaving are still
// reported once each in every row.
void TestImageButton::reportsPointerAndClicks_data()
{
    QTest::addColumn<bool>("buttonEnabled");
    QTest::addColumn<bool>("windowEnabled");
    QTest::addColumn<int>("presses");

    QTest::newRow("enabled") << true << true << 2;
    QTest::newRow("button disabled") << false << true << 0;
    QTest::newRow("window disabled") << true << false << 0;
}

void TestImageButton::reportsPointerAndClicks()
{
    QFETCH(bool, buttonEnabled);
    QFETCH(bool, windowEnabled);
    QFETCH(int, presses);

    QWidget window;
    window.resize(640, 480);
    auto* button = new ImageButton(&window);
    setUp(*button);
    button->setEnabled(buttonEnabled);
    // Qt disables the children along with their window, so the button goes inactive here without
    // being disabled itself.
    window.setEnabled(windowEnabled);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy entered(button, &ImageButton::ButtonGotFocus);
    QSignalSpy left(button, &ImageButton::ButtonLostFocus);
    QSignalSpy pressed(button, &ImageButton::ButtonPress);

    QTest::mouseMove(&window, OutsideButton);
    QTest::mouseMove(button, button->rect().center());
    QTRY_COMPARE(entered.count(), 1);
    QCOMPARE(entered.at(0), ExitButtonArguments);
    QCOMPARE(left.count(), 0);

    // Two clicks in a row must give two signals; neither may be swallowed because it follows the
    // other closely.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(pressed.count(), presses);
    for (const QVariantList& arguments : std::as_const(pressed))
        QCOMPARE(arguments, ExitButtonArguments);
    // Clicking must not move the keyboard focus to the button.
    QVERIFY(!button->hasFocus());

    QTest::mouseMove(&window, OutsideButton);
    QTRY_COMPARE(left.count(), 1);
    QCOMPARE(left.at(0), ExitButtonArguments);
    // A further move outside the button must not report leaving a second time.
    QTest::mouseMove(&window, OutsideButton + QPoint(20, 20));
    QCOMPARE(left.count(), 1);
    QCOMPARE(entered.count(), 1);
}

namespace {

// A window that counts the moves it gets over its own surface.
class CountingWindow : public QWidget {
public:
    int moves = 0;

protected:
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
};

} // namespace

void TestImageButton::movesOverTheButtonStayWithIt_data()
{
    QTest::addColumn<Qt::MouseButton>("held");
    QTest::newRow("no button") << Qt::NoButton;
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

// Qt passes a mouse event that a child ignores on to its parent, so the window would count any
// move the button did not accept.
void TestImageButton::movesOverTheButtonStayWithIt()
{
    QFETCH(Qt::MouseButton, held);
    CountingWindow window;
    // Without tracking a widget gets moves only while a mouse button is held, and the row with
    // none held would show nothing.
    window.setMouseTracking(true);
    window.resize(640, 480);
    auto* button = new ImageButton(&window);
    setUp(*button);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint centre = button->rect().center();
    QTest::mouseMove(button, centre);
    if (held != Qt::NoButton)
        QTest::mousePress(button, held, {}, centre);
    // Reset after the pointer has arrived and pressed, so only the two moves over the button are
    // counted.
    window.moves = 0;
    QTest::mouseMove(button, centre + QPoint(1, 0));
    QTest::mouseMove(button, centre + QPoint(2, 1));
    QCOMPARE(window.moves, 0);
    // Ends the press, so that no held button carries over into the next row.
    if (held != Qt::NoButton)
        QTest::mouseRelease(button, held, {}, centre + QPoint(2, 1));
}

void TestImageButton::rejectsBadSetUp_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<int>("error");

    const QPixmap picture = background(QSize(640, 480));
    // Makes the valid call that the later ones depend on, so that the error comes from the call
    // under test and not from a missing button.
    const auto named = [](ImageButton& button) { button.AddButton(QStringLiteral("ExitButton")); };
    const auto menu = [named](const QString& stateText) {
        // Captured by value, because the stored call runs after this function has returned.
        return Call([named, stateText](ImageButton& button) {
            named(button);
            button.SetButtonMenu(QStringLiteral("ExitMenu"), stateText);
        });
    };
    const auto backdrop = [picture](qint16 width, qint16 height, qint16 mode) {
        return Call([=](ImageButton& button) { button.SetBackdrop(picture, width, height, 271, 455, mode); });
    };

    // The largest 16-bit value is 32767, and 32767.5 lies beyond it. This is the one row that
    // expects 6; the rest expect 5.
    QTest::newRow("Move beyond 16 bits") << Call([](ImageButton& b) { b.Move(32767.5f, 0, 98, 25); }) << 6;
    QTest::newRow("Move, negative width") << Call([](ImageButton& b) { b.Move(271, 455, -1, 25); }) << 5;
    QTest::newRow("SetBackdrop mode 2") << backdrop(640, 480, 2) << 5;
    QTest::newRow("SetBackdrop mode -1") << backdrop(640, 480, -1) << 5;
    QTest::newRow("SetBackdrop zero width") << backdrop(0, 480, 1) << 5;
    // The size is checked even in mode 0, where no backdrop is drawn.
    QTest::newRow("SetBackdrop negative height") << backdrop(640, -480, 0) << 5;
    QTest::newRow("SetBackdrop without picture")
        << Call([](ImageButton& b) { b.SetBackdrop(QPixmap(), 640, 480, 271, 455, 1); }) << 5;
    QTest::newRow("AddButton, empty name") << Call([](ImageButton& b) { b.AddButton(QString()); }) << 5;
    // One control holds one button, so a second name is refused even though it differs from the
    // first.
    QTest::newRow("AddButton twice") << Call([named](ImageButton& b) {
        named(b);
        b.AddButton(QStringLiteral("OtherButton"));
    }) << 5;
    QTest::newRow("SetButtonMenu before AddButton") << Call([](ImageButton& b) {
        b.SetButtonMenu(QStringLiteral("ExitMenu"), QStringLiteral("109,Exit,0,0"));
    }) << 5;
    QTest::newRow("state text of three fields") << menu(QStringLiteral("109,Exit,0")) << 5;
    QTest::newRow("state text of two fields") << menu(QStringLiteral("109,Exit")) << 5;
    QTest::newRow("state text without a comma") << menu(QStringLiteral("109")) << 5;
    // The first field must be numeric, even when the number of fields is right.
    QTest::newRow("command not a number") << menu(QStringLiteral("Exit,Exit,0,0")) << 5;
    QTest::newRow("ApplyButtons before AddButton") << Call([](ImageButton& b) { b.ApplyButtons(); }) << 5;
    QTest::newRow("ShowButton before AddButton")
        << Call([](ImageButton& b) { b.ShowButton(QStringLiteral("ExitButton")); }) << 5;
    QTest::newRow("ShowButton, unknown name") << Call([named](ImageButton& b) {
        named(b);
        b.ShowButton(QStringLiteral("OtherButton"));
    }) << 5;
}

void TestImageButton::rejectsBadSetUp()
{
    QFETCH(Call, call);
    QFETCH(int, error);

    QWidget window;
    auto* button = new ImageButton(&window);
    try {
        call(*button);
        QFAIL("the call was accepted");
    } catch (const AutomationError& e) {
        QCOMPARE(e.number(), error);
    }
    // Qt counts a child as visible to its parent unless it has been hidden explicitly, so this
    // holds only if the button starts out hidden and the refused call did not show it.
    QVERIFY(!button->isVisibleTo(&window));
}

QTEST_MAIN(TestImageButton)
#include "tst_imagebutton.moc"
