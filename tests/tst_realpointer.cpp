// The tool under a real pointer: on an X server (Xvfb, started by ctest with xvfb-run), the X
// pointer is moved with the XTest extension as a learner's hand moves it, and after every move the
// trees' colours, the pointer and the exit button are what the tool's handlers must leave. These
// walks are what the reference host's script steps are held to (tst_scriptwalks).
#include "ToolFixture.h"

#include <QAbstractButton>
#include <QMdiSubWindow>
#include <QTreeView>
#include <QtTest>

#include <tallyboard/IResTalk2.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <X11/Xlib.h>

#include <functional>

using namespace tallyboard::testing;

namespace {

// Every node's colours, by tree and key.
QHash<QString, QString> colours()
{
    QHash<QString, QString> all;
    for (const char* name : {"SSUnitTree", "SSLessonTree"})
        forEachShownNode(tree(name), [&](const ShownNode& node) {
            all.insert(QLatin1String(name) + u':' + node.key(),
                       node.foreground().color().name() + u'/' +
                           node.data(Qt::BackgroundRole).value<QBrush>().color().name());
        });
    return all;
}

enum class Pointer { Default, Hand };

// Where a move of the walk goes and what it leaves: the node with the hover colours ("tree:key",
// or empty for none), the pointer, and whether the exit button is pointed at.
struct Move {
    QString what;
    std::function<QPoint()> to; // a point of the screen
    QString highlighted;
    Pointer pointer;
    bool exitPointedAt;
};

QPoint onRow(const char* treeName, const char* key)
{
    return tree(treeName)->viewport()->mapToGlobal(node(treeName, QLatin1String(key)).rect().center());
}

QPoint belowTheRows(const char* treeName)
{
    QWidget* viewport = tree(treeName)->viewport();
    return viewport->mapToGlobal(QPoint(viewport->width() / 2, viewport->height() - 5));
}

QPoint onWindow(int x, int y)
{
    return toolWindow()->mapToGlobal(QPoint(x, y));
}

QPoint onExitButton()
{
    auto* exit = control<QAbstractButton>("roseExit");
    return exit->mapToGlobal(exit->rect().center());
}

// Beyond every window: the screen is larger than the host window and the tool's.
QPoint outsideEveryWindow()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return screen.bottomRight() - QPoint(20, 20);
}

} // namespace

class TestRealPointer : public ToolTest {
    Q_OBJECT

    Display* m_display = nullptr;

    // Moves the X pointer and handles what the X server sent for it.
    void movePointer(QPoint to)
    {
        XTestFakeMotionEvent(m_display, -1, to.x(), to.y(), CurrentTime);
        XSync(m_display, False);
        // A query on Qt's own connection comes back after the events the motion caused.
        QTRY_COMPARE(QCursor::pos(), to);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    void click()
    {
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XSync(m_display, False);
    }

    // Presses and releases a key on the X server's keyboard, with Shift held when asked.
    void pressKey(KeySym key, bool shift = false)
    {
        const KeyCode shiftCode = XKeysymToKeycode(m_display, XK_Shift_L);
        if (shift)
            XTestFakeKeyEvent(m_display, shiftCode, True, CurrentTime);
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, key), True, CurrentTime);
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, key), False, CurrentTime);
        if (shift)
            XTestFakeKeyEvent(m_display, shiftCode, False, CurrentTime);
        XSync(m_display, False);
    }

    bool openDisplay()
    {
        m_display = XOpenDisplay(nullptr);
        int event, error, major, minor;
        return m_display && XTestQueryExtension(m_display, &event, &error, &major, &minor);
    }

    QList<Move> walk() const
    {
        const auto none = QString();
        return {
            // (a) units, the space below them, the surface between the trees
            {"unit 1.1", [] { return onRow("SSUnitTree", "1.1"); }, "SSUnitTree:1.1", Pointer::Hand, false},
            {"unit 1.2", [] { return onRow("SSUnitTree", "1.2"); }, "SSUnitTree:1.2", Pointer::Hand, false},
            {"below the units", [] { return belowTheRows("SSUnitTree"); }, none, Pointer::Default, false},
            {"between the trees", [] { return onWindow(230, 200); }, none, Pointer::Default, false},
            // (b) lessons, a tool, the space below them, out of every window and back to the pixel
            {"lesson 1.3.1", [] { return onRow("SSLessonTree", "1.3.1"); }, "SSLessonTree:1.3.1",
             Pointer::Hand, false},
            {"lesson 1.3.2", [] { return onRow("SSLessonTree", "1.3.2"); }, "SSLessonTree:1.3.2",
             Pointer::Hand, false},
            {"tool 1.3.2.1", [] { return onRow("SSLessonTree", "1.3.2.1"); }, none, Pointer::Default, false},
            {"below the lessons", [] { return belowTheRows("SSLessonTree"); }, none, Pointer::Default, false},
            {"lesson 1.3.1 again", [] { return onRow("SSLessonTree", "1.3.1"); }, "SSLessonTree:1.3.1",
             Pointer::Hand, false},
            // The cursor check ends the highlight; the pointer keeps the shape it had.
            {"out of every window", outsideEveryWindow, none, Pointer::Hand, false},
            {"back to the same pixel", [] { return onRow("SSLessonTree", "1.3.1"); }, "SSLessonTree:1.3.1",
             Pointer::Hand, false},
            {"the surface", [] { return onWindow(230, 200); }, none, Pointer::Default, false},
            // (c) the exit button, the surface, the button, out of the window, the button
            {"exit button", onExitButton, none, Pointer::Hand, true},
            {"beside the exit button", [] { return onWindow(200, 464); }, none, Pointer::Default, false},
            {"exit button again", onExitButton, none, Pointer::Hand, true},
            {"out of the window", outsideEveryWindow, none, Pointer::Default, false},
            {"exit button once more", onExitButton, none, Pointer::Hand, true},
        };
    }

    void walkAndClose()
    {
        const QHash<QString, QString> resting = colours();
        const auto colourOf = [](const char* setting) {
            const qint32 value = toolWindow()->property(setting).value<qint32>();
            return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF).name();
        };
        const QString hover = colourOf("HiLiteForeRGB") + u'/' + colourOf("HiLiteBackRGB");
        for (const Move& move : walk()) {
            movePointer(move.to());
            QHash<QString, QString> expected = resting;
            if (!move.highlighted.isEmpty())
                expected.insert(move.highlighted, hover);
            // The X server's events come in their own time: the state they lead to is awaited.
            const auto reached = [&] {
                const QCursor* shape = QGuiApplication::overrideCursor();
                const bool hand = shape && shape->shape() == Qt::BitmapCursor;
                return colours() == expected && (move.pointer == Pointer::Hand ? hand : !shape) &&
                       control<QAbstractButton>("roseExit")->underMouse() == move.exitPointedAt;
            };
            QTRY_VERIFY2(reached(), move.what.toUtf8().constData());
        }
        click(); // on the exit button, where the walk ended
        QTRY_VERIFY(reports(*manager).contains(QStringLiteral("RequestClose")));
    }

private slots:
    // The keys of the X server's keyboard, with the host's keyboard navigation on: the focus, the
    // mark and the learner's clicks follow them as they follow the keys of the offscreen test.
    void keysOfTheRealKeyboard()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server: ctest runs this test under xvfb-run");
        QVERIFY2(openDisplay(), "no X display with the XTest extension");
        const auto closeDisplay = qScopeGuard([this] { XCloseDisplay(m_display); });
        const QString learner = installation->learnerFolder() + QStringLiteral("/progress.dat");
        QVERIFY(QFile::copy(QStringLiteral(SAMPLE_LEARNER_FILE), learner));
        movePointer(outsideEveryWindow());
        QVERIFY(init(4));
        qobject_cast<IResTalk2*>(object.get())->setKeyboardNavigation(true);
        start(learner);
        host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host.get()));
        const auto focusName = [] {
            return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        };
        QTRY_COMPARE(focusName(), QStringLiteral("SSUnitTree"));
        const auto colourOf = [](const char* setting) {
            const qint32 value = toolWindow()->property(setting).value<qint32>();
            return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF).name();
        };
        const QString hover = colourOf("HiLiteForeRGB") + u'/' + colourOf("HiLiteBackRGB");
        const auto marked = [&] { return colours().keys(hover); };
        const QString firstUnit = topLevelNode(tree("SSUnitTree"), 0).key();

        pressKey(XK_Home);
        QTRY_COMPARE(marked(), QStringList{QStringLiteral("SSUnitTree:") + firstUnit});
        pressKey(XK_Return);
        QTRY_VERIFY(topLevelNode(tree("SSLessonTree"), 0).key().startsWith(firstUnit + u'.'));
        const ShownNode firstLesson = topLevelNode(tree("SSLessonTree"), 0);
        pressKey(XK_Tab);
        QTRY_COMPARE(focusName(), QStringLiteral("SSLessonTree"));
        QTRY_COMPARE(marked(), QStringList{QStringLiteral("SSLessonTree:") + firstLesson.key()});
        const bool wasOpen = firstLesson.isExpanded();
        pressKey(wasOpen ? XK_Left : XK_Right);
        QTRY_COMPARE(firstLesson.isExpanded(), !wasOpen);
        pressKey(XK_space);
        QTRY_COMPARE(firstLesson.isExpanded(), wasOpen);
        pressKey(XK_Tab);
        QTRY_COMPARE(focusName(), QStringLiteral("roseExit"));
        pressKey(XK_Tab, true);
        QTRY_COMPARE(focusName(), QStringLiteral("SSLessonTree"));
        pressKey(XK_Tab);
        pressKey(XK_Return);
        QTRY_VERIFY(reports(*manager).contains(QStringLiteral("RequestClose")));
    }

    void walksOfTheRealPointer_data()
    {
        QTest::addColumn<int>("initType");
        for (int initType = 0; initType <= 4; ++initType)
            QTest::addRow("InitType %d", initType) << initType;
    }
    void walksOfTheRealPointer()
    {
        QFETCH(int, initType);
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server: ctest runs this test under xvfb-run");
        QVERIFY2(openDisplay(), "no X display with the XTest extension");
        const auto closeDisplay = qScopeGuard([this] { XCloseDisplay(m_display); });

        // The host window leaves room on the screen around it, for the walks to go out of it.
        host->setGeometry(QRect(QPoint(0, 0), QGuiApplication::primaryScreen()->availableSize() * 8 / 10));
        const QString learner = installation->learnerFolder() + QStringLiteral("/progress.dat");
        QVERIFY(QFile::copy(QStringLiteral(SAMPLE_LEARNER_FILE), learner));
        movePointer(outsideEveryWindow());
        QVERIFY(init(initType));
        if (initType == 3) {
            // The walk runs inside the modal session, which its end closes.
            QTimer::singleShot(0, this, [this] {
                walkAndClose();
                tool->Hide();
            });
            start(learner);
            return;
        }
        start(learner);
        QVERIFY(QTest::qWaitForWindowExposed(toolWindow()->window()));
        walkAndClose();
    }
};

QTEST_MAIN(TestRealPointer)
#include "tst_realpointer.moc"
