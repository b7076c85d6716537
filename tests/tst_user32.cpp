#include "platform/PointerPosition.h"
#include "platform/Twips.h"
#include "platform/User32.h"
#include "platform/WindowHandle.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include <memory>

using namespace tallyboard;

namespace {

// Null text in a data row stands for "any" (std::nullopt).
std::optional<QString> optionalText(const QString& text)
{
    // An empty string is not null and stays a real condition, so "empty title" and "any title"
    // remain two different searches.
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

// The host the tool window plugs into: a main window whose central widget is the MDI client.
struct Host {
    QMainWindow window;
    // Created without a parent. The main window takes ownership in setCentralWidget(), so the host
    // deletes it.
    QMdiArea* area = new QMdiArea;

    Host()
    {
        window.setWindowTitle(QStringLiteral("Tallyboard host"));
        window.setCentralWidget(area);
        window.resize(640, 480);
    }
    // winId() creates the native window if there is none yet, so the handle is valid even for a
    // host that was not shown.
    WId handle() { return window.winId(); }
};

} // namespace

class TestUser32 : public QObject {
    Q_OBJECT

private slots:
    void handlesOfTopLevelWindows();
    void handlesOfChildWidgetsAreMadeUp();
    void enableWindow();
    void findWindowExInTheHost_data();
    void findWindowExInTheHost();
    void findWindowExContinuesAfterAChild();
    void findWindowExWithoutSuchAChild();
    void becomesAnMdiChild_data();
    void becomesAnMdiChild();
    void becomesAChildWidget_data();
    void becomesAChildWidget();
    void styleBitsWithoutAParentAreOnlyKept();
    void childWindowFromPoint_data();
    void childWindowFromPoint();
    void childWindowFromPointCountsTheFrame();
    void systemMetrics();
    void cursorPosition_data();
    void cursorPosition();
    void cursorPositionFromPointerEvents();
    void screenToClient();
    void twipsFollowTheScreenResolution();
};

void TestUser32::handlesOfTopLevelWindows()
{
    auto host = std::make_unique<Host>();
    const WId handle = host->handle();
    QVERIFY(handle != 0);
    // For a top-level window the handle is its native id, and the mapping works in both
    // directions.
    QCOMPARE(hwndOf(&host->window), handle);
    QCOMPARE(windowFromHwnd(handle), &host->window);

    QCOMPARE(windowFromHwnd(0), nullptr);
    // A number that belongs to no window made here. The same offset is used throughout to stand
    // for an unknown handle.
    QCOMPARE(windowFromHwnd(handle + 0x12345), nullptr);
    host.reset();
    // A handle must stop resolving once its widget is gone, or callers would get a dangling
    // pointer.
    QCOMPARE(windowFromHwnd(handle), nullptr);
}

void TestUser32::handlesOfChildWidgetsAreMadeUp()
{
    QWidget parent;
    auto* child = new QWidget(&parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    const WId handle = hwndOf(child);
    QVERIFY(handle != 0);
    QVERIFY(handle != hwndOf(&parent));
    // Asking twice gives the same handle, so a caller may keep it and compare it.
    QCOMPARE(hwndOf(child), handle);
    QCOMPARE(windowFromHwnd(handle), child);
    // Calling winId() on the child would have made it a native window. hwndOf() has to give it a
    // handle without that side effect.
    QVERIFY(!child->testAttribute(Qt::WA_NativeWindow));
    QCOMPARE(child->internalWinId(), WId(0));

    // Made-up handles must be forgotten on destruction too, just like native ones.
    delete child;
    QCOMPARE(windowFromHwnd(handle), nullptr);
}

void TestUser32::enableWindow()
{
    Host host;
    host.window.show();
    const WId handle = host.handle();

    // The result tells whether the window was disabled before the call, not whether the call
    // worked. It was enabled, so this is false.
    QCOMPARE(EnableWindow(handle, false), false);
    QVERIFY(!host.window.isEnabled());
    // Disabling the window reaches its children through Qt, so the MDI area is blocked with it.
    QVERIFY(!host.area->isEnabled());
    QVERIFY(GetWindowLong(handle, GWL_STYLE) & WS_DISABLED);
    // Disabling again changes nothing, but now reports true because the window was already
    // disabled.
    QCOMPARE(EnableWindow(handle, false), true);
    QVERIFY(!host.window.isEnabled());

    QCOMPARE(EnableWindow(handle, true), true);
    QVERIFY(host.window.isEnabled());
    QVERIFY(!(GetWindowLong(handle, GWL_STYLE) & WS_DISABLED));
    QCOMPARE(EnableWindow(handle, true), false);
    QVERIFY(host.window.isEnabled());

    // An unknown handle also gives false, which by itself cannot be told from "was enabled".
    QCOMPARE(EnableWindow(handle + 0x12345, false), false);
}

void TestUser32::findWindowExInTheHost_data()
{
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("findsTheArea");

    // Left null on purpose: optionalText() turns it into "any".
    const QString any;
    const QString mdiClient = QStringLiteral("MDIClient");
    QTest::newRow("MDIClient, empty title") << mdiClient << QStringLiteral("") << true;
    QTest::newRow("MDIClient, any title") << mdiClient << any << true;
    // Class names are compared without regard to case.
    QTest::newRow("class in another case") << QStringLiteral("mdiclient") << any << true;
    // The title belongs to the main window and not to the area, so a search among the children
    // must not match it.
    QTest::newRow("MDIClient, a title") << mdiClient << QStringLiteral("Tallyboard host") << false;
    QTest::newRow("another class") << QStringLiteral("Static") << any << false;
}

void TestUser32::findWindowExInTheHost()
{
    QFETCH(QString, windowClass);
    QFETCH(QString, title);
    QFETCH(bool, findsTheArea);

    Host host;
    const WId found = FindWindowEx(host.handle(), 0, optionalText(windowClass), optionalText(title));
    QCOMPARE(windowFromHwnd(found), findsTheArea ? host.area : nullptr);
    // Failure has to be the handle 0 itself, not some handle that merely resolves to no widget.
    QCOMPARE(found != 0, findsTheArea);
}

void TestUser32::findWindowExContinuesAfterAChild()
{
    QWidget panel;
    auto* first = new QLabel(QStringLiteral("first"), &panel);
    first->setWindowTitle(QStringLiteral("one"));
    // Has no title and another class, so it shows up only in the searches that accept any child.
    auto* button = new QPushButton(&panel);
    auto* second = new QLabel(QStringLiteral("second"), &panel);
    second->setWindowTitle(QStringLiteral("two"));
    // The property replaces the class name the widget would otherwise be found by. This label
    // answers to "Static" and no longer to "QLabel".
    second->setProperty("windowClass", QStringLiteral("Static"));
    auto* third = new QLabel(QStringLiteral("third"), &panel);
    third->setWindowTitle(QStringLiteral("two"));
    QWidget stranger;

    const WId panelHandle = hwndOf(&panel);
    const auto find = [&](QWidget* after, const std::optional<QString>& windowClass,
                          const std::optional<QString>& title) {
        // A null after gives the handle 0, which starts the search at the first child.
        return windowFromHwnd(FindWindowEx(panelHandle, hwndOf(after), windowClass, title));
    };
    const std::optional<QString> any;

    QCOMPARE(find(nullptr, any, any), first);
    // Children are visited in the order they were created here, starting right after the given
    // one.
    QCOMPARE(find(first, any, any), button);
    QCOMPARE(find(nullptr, QStringLiteral("QLabel"), any), first);
    // The second label is skipped because of its property, so the next "QLabel" after the first is
    // the third.
    QCOMPARE(find(first, QStringLiteral("QLabel"), any), third);
    QCOMPARE(find(nullptr, QStringLiteral("Static"), any), second);
    QCOMPARE(find(nullptr, any, QStringLiteral("two")), second);
    QCOMPARE(find(second, any, QStringLiteral("two")), third);
    // The search ends at the last child and does not wrap round to the earlier match.
    QCOMPARE(find(third, any, QStringLiteral("two")), nullptr);
    // The only child with this title lies before the starting point, so it is not found.
    QCOMPARE(find(second, any, QStringLiteral("one")), nullptr);
    // The widget to continue after must be a child of the searched window. Otherwise the result is
    // 0, not a search from the start.
    QCOMPARE(find(&stranger, any, any), nullptr);
}

void TestUser32::findWindowExWithoutSuchAChild()
{
    QWidget empty;
    QWidget panel;
    // Owned by the panel. It gives the search a child that does not match, whereas the first panel
    // has none at all.
    new QLabel(QStringLiteral("text"), &panel);
    const std::optional<QString> mdiClient = QStringLiteral("MDIClient");

    QCOMPARE(FindWindowEx(hwndOf(&empty), 0, mdiClient, std::nullopt), WId(0));
    QCOMPARE(FindWindowEx(hwndOf(&empty), 0, std::nullopt, std::nullopt), WId(0));
    QCOMPARE(FindWindowEx(hwndOf(&panel), 0, mdiClient, QStringLiteral("")), WId(0));
}

void TestUser32::becomesAnMdiChild_data()
{
    QTest::addColumn<bool>("shown");

    QTest::newRow("shown") << true;
    QTest::newRow("hidden") << false;
}

void TestUser32::becomesAnMdiChild()
{
    QFETCH(bool, shown);

    Host host;
    host.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    // Declared after the host so it goes first and is never deleted twice.
    QWidget tool;
    tool.setWindowTitle(QStringLiteral("Tally"));
    tool.setVisible(shown);
    // Taken while the tool is still a top-level window. The same number has to stay valid through
    // all the changes of parent below.
    const WId toolHandle = hwndOf(&tool);
    const WId areaHandle = FindWindowEx(host.handle(), 0, QStringLiteral("MDIClient"), QStringLiteral(""));
    QVERIFY(areaHandle != 0);

    // A top-level window reports this bit, and the embedding steps then replace it with the MDI
    // child bit.
    QVERIFY(GetWindowLong(toolHandle, GWL_EXSTYLE) & WS_EX_APPWINDOW);

    // The result is the former parent. The tool had none, so 0 here does not mean failure.
    QCOMPARE(SetParent(toolHandle, areaHandle), WId(0));
    SetWindowLong(toolHandle, GWL_STYLE, GetWindowLong(toolHandle, GWL_STYLE) | WS_CHILD);
    const qint32 exStyle = GetWindowLong(toolHandle, GWL_EXSTYLE);
    const qint32 mdiExStyle = (exStyle & ~WS_EX_APPWINDOW) | WS_EX_MDICHILD;
    // SetWindowLong returns the value held before, so the old bits must come back although new
    // ones were written.
    QCOMPARE(SetWindowLong(toolHandle, GWL_EXSTYLE, mdiExStyle), exStyle);

    // After the three calls the tool sits in a sub-window of the area, so its direct parent is not
    // the area itself.
    auto* sub = qobject_cast<QMdiSubWindow*>(tool.parentWidget());
    QVERIFY(sub);
    QCOMPARE(host.area->subWindowList(), QList<QMdiSubWindow*>{sub});
    QCOMPARE(sub->widget(), &tool);
    QVERIFY(!tool.isWindow());
    // Moving a widget to another parent hides it in Qt, so its visibility has to be restored, and
    // a hidden tool must stay hidden.
    QCOMPARE(tool.isVisible(), shown);
    // Its handle was its native id, yet as a child it is an ordinary widget, the host's untouched.
    QVERIFY(!tool.testAttribute(Qt::WA_NativeWindow));
    QCOMPARE(tool.internalWinId(), WId(0));
    QVERIFY(!sub->testAttribute(Qt::WA_NativeWindow));
    QVERIFY(!host.area->viewport()->testAttribute(Qt::WA_NativeWindow));

    QVERIFY(GetWindowLong(toolHandle, GWL_STYLE) & WS_CHILD);
    QCOMPARE(bool(GetWindowLong(toolHandle, GWL_STYLE) & WS_VISIBLE), shown);
    QCOMPARE(GetWindowLong(toolHandle, GWL_EXSTYLE), mdiExStyle);

    // The mapping must survive the loss of the native window, since the host goes on using the
    // handle it was given.
    QCOMPARE(hwndOf(&tool), toolHandle);
    QCOMPARE(windowFromHwnd(toolHandle), &tool);

    // Back to the desktop: a top-level window again, its bits kept.
    QPointer<QMdiSubWindow> formerSub = sub;
    // The area is reported as the former parent, not the sub-window in between, which the caller
    // knows nothing about.
    QCOMPARE(SetParent(toolHandle, 0), areaHandle);
    QVERIFY(tool.isWindow());
    QVERIFY(host.area->subWindowList().isEmpty());
    // The emptied sub-window may be deleted later by the event loop, so wait for it to go.
    QTRY_VERIFY(formerSub.isNull());
    QCOMPARE(tool.isVisible(), shown);
    QVERIFY(GetWindowLong(toolHandle, GWL_STYLE) & WS_CHILD);
    QCOMPARE(windowFromHwnd(toolHandle), &tool);
}

void TestUser32::becomesAChildWidget_data()
{
    QTest::addColumn<bool>("styleFirst");

    QTest::newRow("parent, then style") << false;
    QTest::newRow("style, then parent") << true;
}

void TestUser32::becomesAChildWidget()
{
    QFETCH(bool, styleFirst);

    QWidget plain;
    QWidget other;
    plain.show();
    // Declared after both parents, so it is destroyed first. A parent destroyed earlier would
    // delete this stack object as its child.
    QWidget tool;
    tool.show();
    const WId toolHandle = hwndOf(&tool);
    const WId plainHandle = hwndOf(&plain);

    const auto setChildStyle = [&] {
        SetWindowLong(toolHandle, GWL_STYLE, GetWindowLong(toolHandle, GWL_STYLE) | WS_CHILD);
    };
    if (styleFirst) {
        setChildStyle();
        // The child bit alone does not embed the tool; it takes effect once there is a parent.
        QVERIFY(tool.isWindow());
    }
    QCOMPARE(SetParent(toolHandle, plainHandle), WId(0));
    if (!styleFirst)
        setChildStyle();

    QVERIFY(!tool.isWindow());
    QCOMPARE(tool.parentWidget(), &plain);
    // The tool was visible before and must still be after the move, in either order of the calls.
    QVERIFY(tool.isVisible());
    QVERIFY(GetWindowLong(toolHandle, GWL_STYLE) & WS_CHILD);
    QCOMPARE(windowFromHwnd(toolHandle), &tool);

    // Moves straight from one parent to another, without going through the desktop, and reports
    // the first as the former one.
    QCOMPARE(SetParent(toolHandle, hwndOf(&other)), plainHandle);
    QCOMPARE(tool.parentWidget(), &other);
    QVERIFY(!tool.isWindow());
    QCOMPARE(windowFromHwnd(toolHandle), &tool);

    // Unknown windows change nothing.
    QCOMPARE(SetParent(toolHandle, plainHandle + 0x12345), WId(0));
    QCOMPARE(tool.parentWidget(), &other);
}

void TestUser32::styleBitsWithoutAParentAreOnlyKept()
{
    QWidget tool;
    const WId handle = hwndOf(&tool);
    const qint32 style = GetWindowLong(handle, GWL_STYLE);
    QVERIFY(!(style & WS_CHILD));

    // Returns the style as it was, while the new bit is stored for later reads.
    QCOMPARE(SetWindowLong(handle, GWL_STYLE, style | WS_CHILD), style);
    QCOMPARE(SetParent(handle, 0), WId(0));
    QVERIFY(tool.isWindow());
    QCOMPARE(tool.parentWidget(), nullptr);
    QVERIFY(GetWindowLong(handle, GWL_STYLE) & WS_CHILD);

    // Asking for an MDI child without an MDI area only stores the bit; the tool stays a top-level
    // window.
    SetWindowLong(handle, GWL_EXSTYLE, WS_EX_MDICHILD);
    QVERIFY(tool.isWindow());
    QCOMPARE(GetWindowLong(handle, GWL_EXSTYLE), WS_EX_MDICHILD);

    // The state bits follow the window, not the value written.
    SetWindowLong(handle, GWL_STYLE, WS_CHILD | WS_VISIBLE | WS_DISABLED);
    QVERIFY(!tool.isVisible());
    QVERIFY(tool.isEnabled());
    // Three bits were written but one is read back: the tool is hidden and enabled, so the visible
    // and disabled bits drop out.
    QCOMPARE(GetWindowLong(handle, GWL_STYLE), WS_CHILD);

    // An index other than the two style ones reads as 0, and writing to it returns 0 as well.
    QCOMPARE(GetWindowLong(handle, 0), 0);
    QCOMPARE(SetWindowLong(handle, 0, 5), 0);
    QCOMPARE(GetWindowLong(handle + 0x12345, GWL_STYLE), 0);
}

void TestUser32::childWindowFromPoint_data()
{
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<bool>("raiseFirst");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("expected");

    // Null stands for "no window at all", as opposed to the window itself, which is the answer
    // when no child is hit.
    const QString none;
    QTest::newRow("in the first child") << "window" << false << QPoint(15, 15) << "first";
    // The label covers x 90 to 129 and y 50 to 89, so it lies on top here. Labels are passed over,
    // and the second child below is found.
    QTest::newRow("in the second child, under a label") << "window" << false << QPoint(100, 60) << "second";
    QTest::newRow("in a label only") << "window" << false << QPoint(120, 85) << "window";
    // The first child reaches x 59 and y 49, and the second begins at 50 and 30, so (55, 35) is in
    // both. The later sibling is on top and wins.
    QTest::newRow("where they overlap") << "window" << false << QPoint(55, 35) << "second";
    QTest::newRow("where they overlap, first raised") << "window" << true << QPoint(55, 35) << "first";
    // The grandchild covers 20 to 29 in window coordinates, but only direct children are looked
    // at, so its parent is the answer.
    QTest::newRow("in a grandchild") << "window" << false << QPoint(22, 22) << "first";
    // A hidden child still counts.
    QTest::newRow("in a hidden child") << "window" << false << QPoint(160, 110) << "hidden";
    QTest::newRow("in no child") << "window" << false << QPoint(190, 10) << "window";
    QTest::newRow("right of the window") << "window" << false << QPoint(260, 10) << none;
    QTest::newRow("above and left of the window") << "window" << false << QPoint(-40, -40) << none;
    // Points are relative to the window that is asked. Inside the first child the grandchild
    // covers 10 to 19, so (12, 12) hits it.
    QTest::newRow("child widget, in its child") << "first" << false << QPoint(12, 12) << "grandchild";
    QTest::newRow("child widget, in no child") << "first" << false << QPoint(2, 30) << "first";
    QTest::newRow("child widget, outside it") << "first" << false << QPoint(61, 5) << none;
}

void TestUser32::childWindowFromPoint()
{
    QFETCH(QString, parentName);
    QFETCH(bool, raiseFirst);
    QFETCH(QPoint, point);
    QFETCH(QString, expected);

    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    window.resize(200, 150);
    const auto addChild = [](QWidget* parent, const QString& name, const QRect& geometry) {
        auto* child = new QWidget(parent);
        child->setObjectName(name);
        child->setGeometry(geometry);
        return child;
    };
    QWidget* first = addChild(&window, QStringLiteral("first"), QRect(10, 10, 50, 40));
    addChild(&window, QStringLiteral("second"), QRect(50, 30, 60, 40));
    addChild(&window, QStringLiteral("hidden"), QRect(150, 100, 30, 30))->hide();
    addChild(first, QStringLiteral("grandchild"), QRect(10, 10, 10, 10));
    (new QLabel(QStringLiteral("label"), &window))->setGeometry(90, 50, 40, 40); // topmost
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Raising changes the stacking order after creation, so the look-up has to follow the current
    // order, not the order of creation.
    if (raiseFirst)
        first->raise();

    QWidget* parent = parentName == window.objectName() ? &window : first;
    QWidget* found = windowFromHwnd(ChildWindowFromPoint(hwndOf(parent), point));
    // No window becomes a null string, which equals the null expected text of the rows without a
    // result.
    QCOMPARE(found ? found->objectName() : QString(), expected);
}

void TestUser32::childWindowFromPointCountsTheFrame()
{
    QWidget window;
    window.resize(200, 150);
    new QWidget(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The outer corner of the frame, in client coordinates (negative when there is a frame).
    const QPoint corner = window.frameGeometry().topLeft() - window.geometry().topLeft();
    const WId handle = hwndOf(&window);
    // The frame belongs to the window. With a frame 2 pixels wide at the left and 20 high at the
    // top, (-2, -20) is still the window, while (-3, -20) and (-2, -21) are outside.
    QCOMPARE(ChildWindowFromPoint(handle, corner), handle);
    QCOMPARE(ChildWindowFromPoint(handle, corner - QPoint(1, 0)), WId(0));
    QCOMPARE(ChildWindowFromPoint(handle, corner - QPoint(0, 1)), WId(0));
}

void TestUser32::systemMetrics()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    const int caption = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    QVERIFY(caption > 0);

    QCOMPARE(GetSystemMetrics(SM_CXFULLSCREEN), screen->availableGeometry().width());
    // The title bar comes off the height only. With 1040 pixels available and a title bar of 24,
    // the result is 1016.
    QCOMPARE(GetSystemMetrics(SM_CYFULLSCREEN), screen->availableGeometry().height() - caption);
    // An unknown metric gives 0.
    QCOMPARE(GetSystemMetrics(12345), 0);
}

void TestUser32::cursorPosition_data()
{
    QTest::addColumn<QPoint>("position");

    QTest::newRow("near the origin") << QPoint(3, 4);
    QTest::newRow("inside the screen") << QPoint(310, 205);
}

void TestUser32::cursorPosition()
{
    QFETCH(QPoint, position);

    QCursor::setPos(position);
    // Starts at a value that no row uses, so a call that succeeds without writing the point is
    // noticed.
    QPoint read(-1, -1);
    QVERIFY(GetCursorPos(&read));
    QCOMPARE(read, position);
    QVERIFY(!GetCursorPos(nullptr));
}

// Where the platform cannot tell the position (Wayland), the pointer's events tell it: the last
// position over a window of the application, and a point outside every window once it left them.
void TestUser32::cursorPositionFromPointerEvents()
{
    QWidget first;
    first.setGeometry(100, 80, 200, 150);
    QWidget second;
    second.setGeometry(400, 80, 200, 150);
    first.show();
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&first));
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    // Moved away from both windows before the object is created, so the first reading has no
    // earlier position to report.
    QCursor::setPos(0, 0);
    // The source is chosen explicitly, so the event path is tested even where the platform could
    // tell the position itself.
    const PointerPosition pointer(PointerPosition::Source::PointerEvents);
    QCOMPARE(pointer.position(), PointerPosition::outside());

    QCursor::setPos(150, 120);
    QTRY_COMPARE(pointer.position(), QPoint(150, 120));
    QCursor::setPos(450, 130); // from one window into the other
    QTRY_COMPARE(pointer.position(), QPoint(450, 130));
    // The first window ends at x 299 and the second begins at 400, and both end at y 229, so this
    // point is in neither.
    QCursor::setPos(350, 300); // out of both
    QTRY_COMPARE(pointer.position(), PointerPosition::outside());
    // The value for "outside" must not be a point that a caller could take for one on the screen.
    QVERIFY(!QRect(0, 0, 1000, 1000).contains(pointer.position()));

    // The enter into the second window may come before the leave of the first.
    QCursor::setPos(150, 120);
    QTRY_COMPARE(pointer.position(), QPoint(150, 120));
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(410, 90));
    // Sent directly to the window handles to force the order: the enter into the second comes
    // first, then the leave of the first.
    QCoreApplication::sendEvent(second.windowHandle(), &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(first.windowHandle(), &leave);
    // The late leave is for a window the pointer is no longer in, so it must not wipe out the
    // newer position. (410, 90) is the global point of the enter event.
    QCOMPARE(pointer.position(), QPoint(410, 90));
}

void TestUser32::screenToClient()
{
    QWidget window;
    window.setGeometry(100, 80, 300, 200);
    auto* child = new QWidget(&window);
    child->setGeometry(10, 20, 50, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Read back rather than assumed, since the window system may place the window somewhere else
    // than asked.
    const QPoint origin = window.geometry().topLeft();
    const QPoint global = origin + QPoint(15, 27);

    QPoint inWindow = global;
    QVERIFY(ScreenToClient(hwndOf(&window), &inWindow));
    QCOMPARE(inWindow, QPoint(15, 27));
    QCOMPARE(inWindow, window.mapFromGlobal(global));

    QPoint inChild = global;
    QVERIFY(ScreenToClient(hwndOf(child), &inChild));
    // The child lies at (10, 20) in the window, so (15, 27) becomes (5, 7).
    QCOMPARE(inChild, QPoint(5, 7));
    QCOMPARE(inChild, child->mapFromGlobal(global));

    QPoint untouched = global;
    QVERIFY(!ScreenToClient(hwndOf(&window) + 0x12345, &untouched));
    // On failure the caller's point keeps its value.
    QCOMPARE(untouched, global);
    QVERIFY(!ScreenToClient(hwndOf(&window), nullptr));
}

void TestUser32::twipsFollowTheScreenResolution()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    // There are 1440 twips to an inch, so at 96 dots per inch a pixel is 15 twips. Each axis uses
    // its own resolution.
    QCOMPARE(twipsPerPixelX(), 1440.0 / screen->logicalDotsPerInchX());
    QCOMPARE(twipsPerPixelY(), 1440.0 / screen->logicalDotsPerInchY());
}

QTEST_MAIN(TestUser32)
#include "tst_user32.moc"
