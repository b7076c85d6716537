// The tool through its plug-in, driven as the reference host drives it.
#include "LargestCourse.h"
#include "ToolFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

using namespace tallyboard::testing;

// Drives the tool through its IResTalk plug-in interface against a test host and checks what the
// host can observe: return values, errors, reports, windows, cursors and pixels. A test usually
// changes settings or files of the installation first, because set-up reads them, then calls
// init() to attach a hidden window with the host disabled, and start() to show it. The manager
// records the calls the tool makes, and reports() turns them into texts to compare. QtTest runs a
// slot once per row of the slot with the same name plus _data. The object owns the tool while the
// tool pointer is just its interface, so the two must be replaced together.
class TestTallyboard : public ToolTest {
    Q_OBJECT

private slots:
    // Pairs each init type with the way its window should be attached. Type 5 expects the same as
    // type 2, so both carry "window".
    void lifeCycleForEachInitType_data()
    {
        QTest::addColumn<int>("initType");
        QTest::addColumn<QString>("attachedAs");
        QTest::newRow("0 MDI child") << 0 << "mdi";
        QTest::newRow("1 owned") << 1 << "owned";
        QTest::newRow("2 top-level") << 2 << "window";
        QTest::newRow("3 modal") << 3 << "modal";
        QTest::newRow("4 host child") << 4 << "child";
        QTest::newRow("5 as 2") << 5 << "window";
    }
    // Follows one tool from Init to Shutdown. The attachment is checked before the start,
    // visibility and the host's enabled state after it, and the reported placement at the end.
    void lifeCycleForEachInitType()
    {
        QFETCH(int, initType);
        QFETCH(QString, attachedAs);

        QVERIFY(init(initType));
        QCOMPARE(reports(*manager), QStringList());
        // From a successful Init until the start the host window stays disabled; line by line the
        // test expects it enabled again once start() has returned.
        QVERIFY(!host->isEnabled());
        QWidget* window = toolWindow();
        QVERIFY(window && !window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Main Menu"));
        if (attachedAs == QLatin1String("mdi")) {
            auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
            QVERIFY(sub && host->mdiArea()->subWindowList().contains(sub));
            QVERIFY(sub->windowFlags() & Qt::FramelessWindowHint); // the whole 640 x 480 is the tool's
        } else if (attachedAs == QLatin1String("child")) {
            QCOMPARE(window->parentWidget(), host.get());
        } else {
            QVERIFY(window->isWindow());
        }
        // Without the main-resources flag, the resource selected is named after the tool's own ID.
        QCOMPARE(CInfoRequestor::selectedResources().last().ResourceName, QStringLiteral("Resource") + ResID);

        bool sawModal = false;
        if (attachedAs == QLatin1String("modal")) {
            // A modal start does not return until its session ends, so the check and the Hide that
            // ends it must be queued before start(). The timer fires inside the session's event
            // loop; without it the modal row would hang.
            QTimer::singleShot(0, this, [&] {
                sawModal = window->isVisible() && window->isModal() && !host->isEnabled();
                tool->Hide();
            });
        }
        start();
        // The flag stays false in the non-modal rows, where no timer is queued, so this one
        // comparison fits them all.
        QCOMPARE(sawModal, attachedAs == QLatin1String("modal"));
        QCOMPARE(control<QLabel>("lblUserName")->text(), QStringLiteral("Learner7"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Tallyboard"));
        QVERIFY(host->isEnabled());
        if (attachedAs != QLatin1String("modal")) {
            QVERIFY(window->isVisible());
            // An MDI child or host child lies inside the host, so its top-level window is the
            // host. The owned and top-level kinds are their own top-level window.
            QVERIFY(window->window() ==
                    (attachedAs == QLatin1String("window") || attachedAs == QLatin1String("owned")
                         ? window
                         : host.get()));
        }
        // An owned window is a window in its own right and still has the host as its parent, which
        // is what tells it from a plain top-level one.
        if (attachedAs == QLatin1String("owned"))
            QCOMPARE(window->parentWidget(), host.get());

        tool->Shutdown();
        QVERIFY(!window->isVisible());
        // Shutdown must make its report the last call to the manager; the entry is copied so that
        // its fields can be compared one by one.
        const HostCall shutdown = manager->calls().last();
        QCOMPARE(shutdown.call, QStringLiteral("ReportShutdown"));
        QCOMPARE(shutdown.ResID, ResID);
        // Centred on the full-screen client area, then moved down by the host's caption.
        const QRect full = QGuiApplication::primaryScreen()->availableGeometry();
        // Half of the 640 pixel width is taken from the middle of the screen. With 1920 pixels
        // available that is 960 - 320 = 640 pixels, or 9600 twips at 15 twips per pixel.
        QCOMPARE(shutdown.Left, float((full.width() / 2.0 - 320) * twipsPerPixelX()));
        // The top is checked against a lower bound with 40 pixels of slack, not an exact value.
        // With 1080 pixels available the bound is 540 - 240 - 40 = 260 pixels.
        QVERIFY(shutdown.Top > float((full.height() / 2.0 - 240 - 40) * twipsPerPixelY()));
        QCOMPARE(shutdown.Width, float(640 * twipsPerPixelX()));
        QCOMPARE(shutdown.Height, float(480 * twipsPerPixelY()));
    }

    // Each failed set-up reaches the host as its reports, in order, and never leaves it disabled.
    void failedSetUpIsReported_data()
    {
        // A verb and its target, split at the first space: "remove" and "folder" take a path in
        // the tool's folder, "unset" a setting's name, "set" a name=value pair.
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<QStringList>("expected"); // each report starts with its text
        const QString configError = QStringLiteral("0 Configuration Error");
        QTest::newRow("no configuration file")
            << "remove tallyboard.cfg"
            << QStringList{"7 File %cfg could not be opened.", configError, "RequestClose"};
        QTest::newRow("a folder in its place")
            << "folder tallyboard.cfg"
            << QStringList{"7 File %cfg could not be opened.", configError, "RequestClose"};
        QTest::newRow("last setting missing")
            << "unset MinSecondsForToolComplete" << QStringList{configError, "RequestClose"};
        QTest::newRow("flag that is no flag")
            << "set UnitAttrBold=yes" << QStringList{configError, "RequestClose"};
        QTest::newRow("colour with four parts")
            << "set UnitForeRGB=RGB(1,2,3,4)" << QStringList{configError, "RequestClose"};
        // 40000 is above 32767, the largest signed 16-bit number.
        QTest::newRow("size beyond 16 bits")
            << "set UnitFontSize=40000" << QStringList{configError, "RequestClose"};
        QTest::newRow("picture outside its folder")
            << "set BackGround=../tallyboard.cfg" << QStringList{configError, "RequestClose"};
        QTest::newRow("picture that is no picture")
            << "set UnitBmp=../tallyboard.cfg" << QStringList{configError, "RequestClose"};
        QTest::newRow("no window background")
            << "remove Gui/1.L.tallyboardbk.bmp" << QStringList{"0 File not found", "RequestClose"};
        QTest::newRow("no hand cursor")
            << "remove Gui/Finger16.cur" << QStringList{"0 File not found", "RequestClose"};
        // The one row without a RequestClose, so the test expects Init to succeed here in spite of
        // the report.
        QTest::newRow("no toolbar text file: reported, set-up goes on")
            << "remove toolbar.txt" << QStringList{"7 File not found"};
    }
    // Spoils one thing in the installation, runs set-up and compares the reports by their
    // beginnings. Whether Init should succeed is derived from the expected reports, so a new row
    // needs no column for it.
    void failedSetUpIsReported()
    {
        QFETCH(QString, spoil);
        QFETCH(QStringList, expected);
        // "set UnitFontSize=40000" gives the verb "set" and the rest "UnitFontSize=40000". The
        // rest runs to the end of the text, so it may contain spaces itself.
        const QString verb = spoil.section(u' ', 0, 0);
        const QString what = spoil.section(u' ', 1);
        const QString path = installation->toolFolder() + u'/' + what;
        if (verb == QLatin1String("remove")) {
            QVERIFY(QFile::remove(path));
        } else if (verb == QLatin1String("folder")) {
            // The file has to go first, because a folder cannot be made under a name that a file
            // still holds.
            QVERIFY(QFile::remove(path));
            QVERIFY(QDir().mkpath(path));
        } else if (verb == QLatin1String("unset")) {
            // A null value leaves the setting out of the configuration, which differs from writing
            // it with a wrong value.
            installation->setSetting(what, QString());
        } else {
            // The name ends at the first equals sign and the value is everything after it:
            // "UnitForeRGB=RGB(1,2,3,4)" gives UnitForeRGB and RGB(1,2,3,4).
            installation->setSetting(what.section(u'=', 0, 0), what.section(u'=', 1));
        }

        const bool ok = init(2);
        const QStringList seen = reports(*manager);
        // A failed QCOMPARE leaves the function, so the loop below never indexes past the end of
        // the reports seen. It also catches surplus reports, which the loop would not look at.
        QCOMPARE(seen.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            // The configuration file's path is known only at run time, so it is put in for the
            // %cfg mark here. replace() changes its string in place, hence the copy of the
            // expected text.
            const QString start =
                QString(expected.at(i)).replace(QStringLiteral("%cfg"), installation->config());
            QVERIFY2(seen.at(i).startsWith(start), qPrintable(seen.at(i)));
        }
        // A request to close is the mark of a failed start: Init returns true exactly when none is
        // expected.
        QCOMPARE(ok, !expected.contains(QStringLiteral("RequestClose")));
        QVERIFY(host->isEnabled() != ok); // a failed start gives the host its window back
        for (const HostCall& call : manager->calls())
            QCOMPARE(call.ResID, ResID);
    }

    // Settings are applied as they are read, with no rollback. Two settings that come early and
    // one control that comes late show where set-up stopped.
    void setUpStopsAtTheFailingSetting()
    {
        installation->setSetting(QStringLiteral("MinSecondsForToolComplete"), QString());
        installation->setSetting(QStringLiteral("lblTallyboard.Caption"), QStringLiteral("Configured"));
        installation->setSetting(QStringLiteral("SSUnitTree.Left"), QStringLiteral("33"));
        QVERIFY(!init(2));
        // What came before the missing setting stays applied; nothing after it is done.
        QCOMPARE(control<QLabel>("lblTallyboard")->text(), QStringLiteral("Configured"));
        QCOMPARE(control<QTreeView>("SSUnitTree")->x(), 33);
        // isHidden() tells of the button's own state. isVisible() would be false in any case,
        // since the window was never shown.
        QVERIFY(control<QAbstractButton>("roseExit")->isHidden());
    }

    // The rows rest on the order family, bold, size. With FontBold missing, its False never
    // arrives and the label stays bold; with FontSize missing, False has already been applied.
    void aLabelKeepsTheFontSettingsBeforeTheFailingOne_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("bold");
        QTest::newRow("FontBold missing") << "FontBold" << true;
        QTest::newRow("FontSize missing") << "FontSize" << false;
    }
    void aLabelKeepsTheFontSettingsBeforeTheFailingOne()
    {
        QFETCH(QString, failing);
        QFETCH(bool, bold);
        installation->setSetting(QStringLiteral("lblTallyboard.Font"), QStringLiteral("DejaVu Serif"));
        installation->setSetting(QStringLiteral("lblTallyboard.FontBold"), QStringLiteral("False"));
        // Must follow the two settings above: in the FontBold row it takes away the False just
        // written.
        installation->setSetting(QStringLiteral("lblTallyboard.") + failing, QString());
        QVERIFY(!init(2));
        const QFont font = control<QLabel>("lblTallyboard")->font();
        QCOMPARE(font.family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(font.bold(), bold);
    }

    // The caption holds tags, an entity and quotes, and the exit text a comma, so that any reading
    // of them as markup or as a list would show.
    void captionsShowAsWritten()
    {
        const QString caption = QStringLiteral("<b>Units</b> &amp; <img src=\"x.png\">");
        installation->setSetting(QStringLiteral("lblTallyboard.Caption"), caption);
        installation->setSetting(QStringLiteral("ExitMenu"), QStringLiteral("Exit, now"));
        QVERIFY(init(2));
        QCOMPARE(reports(*manager), QStringList());
        const auto* label = control<QLabel>("lblTallyboard");
        // text() gives back the string as it was set whether or not it is drawn as markup, so this
        // check alone does not tell how it looks. The width below does.
        QCOMPARE(label->text(), caption);
        // Read as markup, the tags would take no room.
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(caption));
        QCOMPARE(control<QAbstractButton>("roseExit")->accessibleName(), QStringLiteral("Exit, now"));
    }

    // Separates two kinds of failure: with a real manager the error is caught and reported to it
    // and Init returns false, while an object that is no manager leaves nobody to report to, so
    // the error reaches the caller.
    void errorsAfterTheWindowIsAttachedAreTrapped()
    {
        // A main form that is no window fails the window's own start, after the requester.
        class ManagerWithoutWindow : public ToolManager {
        public:
            QObject* GetMainForm() override { return &m_notAWindow; }
            QObject m_notAWindow;
        };
        ManagerWithoutWindow odd;
        QVERIFY(!tool->Init(&odd, ResID, false, 0, host->winId()));
        // The list has a single entry, so this failure must not be followed by a configuration
        // error or a request to close.
        QCOMPARE(reports(odd), QStringList{QStringLiteral("12 ") + RequestorError +
                                           QStringLiteral(": the window's set-up: The host's main form is not a window")});
        QVERIFY(host->isEnabled());

        // No manager at all: the call fails, and the host window is not left disabled.
        QObject notAManager;
        // errorOf() runs the call and gives the number of the error it raised.
        QCOMPARE(errorOf([&] { tool->Init(&notAManager, ResID, false, 0, host->winId()); }), 13);
        QVERIFY(host->isEnabled());
    }

    // The rows show which bad value spoils what. A missing or malformed foreground, or a malformed
    // RGB() background, brings back both defaults. A background that is no RGB() text at all gives
    // -1 and keeps the foreground, while a missing one gives -1 with the default foreground.
    void hoverColoursFallBack_data()
    {
        QTest::addColumn<QString>("fore");
        QTest::addColumn<QString>("back");
        QTest::addColumn<qint32>("expectedFore");
        QTest::addColumn<qint32>("expectedBack");
        // Colours are packed with red in the lowest byte, then green, then blue: 92 + 82 * 256 +
        // 66 * 65536 = 4346460. A value written in the usual #RRGGBB order would have red and blue
        // swapped.
        const qint32 defaultFore = 92 + 82 * 256 + 66 * 65536;
        const qint32 defaultBack = 189 + 189 * 256 + 133 * 65536;
        const qint32 mine = 1 + 2 * 256 + 3 * 65536;
        QTest::newRow("both good") << "RGB(1,2,3)"
                                   << "rgb(4,5,6)" << mine << qint32(4 + 5 * 256 + 6 * 65536);
        QTest::newRow("back is no colour") << "RGB(1,2,3)"
                                           << "none" << mine << qint32(-1);
        QTest::newRow("fore missing") << QString() << "RGB(1,2,3)" << defaultFore << defaultBack;
        QTest::newRow("fore bad") << "RGB(1,2,3,4)"
                                  << "RGB(1,2,3)" << defaultFore << defaultBack;
        QTest::newRow("back missing") << "RGB(1,2,3)" << QString() << defaultFore << qint32(-1);
        QTest::newRow("back bad colour") << "RGB(1,2,3)"
                                         << "RGB(1,2,)" << defaultFore << defaultBack;
    }
    void hoverColoursFallBack()
    {
        QFETCH(QString, fore);
        QFETCH(QString, back);
        QFETCH(qint32, expectedFore);
        QFETCH(qint32, expectedBack);
        installation->setSetting(QStringLiteral("HiLiteForeRGB"), fore);
        installation->setSetting(QStringLiteral("HiLiteBackRGB"), back);
        QVERIFY(init(2));
        // Unlike a bad UnitForeRGB, which ends set-up, bad hover colours are replaced silently, so
        // no report may appear.
        QCOMPARE(reports(*manager), QStringList());
        QCOMPARE(toolWindow()->property("HiLiteForeRGB").value<qint32>(), expectedFore);
        QCOMPARE(toolWindow()->property("HiLiteBackRGB").value<qint32>(), expectedBack);
    }

    // Gives settings with fractions, a tab and changed fonts, then reads the finished controls.
    // The window need not be shown, as set-up has already applied the skin.
    void controlsTakeTheSkin()
    {
        installation->setSetting(QStringLiteral("lblDate.FontSize"), QStringLiteral("10.5"));
        installation->setSetting(QStringLiteral("lblTotal.FontSize"), QStringLiteral("11.5"));
        installation->setSetting(QStringLiteral("lblTotal.Font"), QStringLiteral("DejaVu Serif"));
        installation->setSetting(QStringLiteral("lblTotal.FontBold"), QStringLiteral("False"));
        installation->setSetting(QStringLiteral("lblTotal.ForeColor"), QStringLiteral("RGB(10,20,30)"));
        installation->setSetting(QStringLiteral("lblTotal.Caption"), QStringLiteral("Total\ttime"));
        installation->setSetting(QStringLiteral("lblTotal.Left"), QStringLiteral("12.5"));
        installation->setSetting(QStringLiteral("lblTotal.Top"), QStringLiteral("13.5"));
        installation->setSetting(QStringLiteral("SSLessonTree.Width"), QStringLiteral("300"));
        installation->setSetting(QStringLiteral("ExitMenu"), QStringLiteral("Leave"));
        QVERIFY(init(2));

        auto* total = control<QLabel>("lblTotal");
        // Halves round to the even neighbour: 10.5 becomes 10 and 11.5 becomes 12. Ordinary
        // rounding up would give 11 for the first.
        QCOMPARE(control<QLabel>("lblDate")->font().pointSize(), 10);
        QCOMPARE(total->font().pointSize(), 12);
        QCOMPARE(total->font().family(), QStringLiteral("DejaVu Serif"));
        QVERIFY(!total->font().bold());
        QCOMPARE(total->palette().color(QPalette::WindowText), QColor(10, 20, 30));
        QCOMPARE(total->text(), QStringLiteral("Total time")); // a tab in a value reads as a space
        // Positions round the same way as font sizes, so 12.5 gives 12 and 13.5 gives 14.
        QCOMPARE(total->pos(), QPoint(12, 14));
        QCOMPARE(control<QTreeView>("SSLessonTree")->width(), 300);
        QCOMPARE(control<QLabel>("lblUserName")->text(), QStringLiteral("Main Menu")); // until the path comes
        auto* exit = control<QAbstractButton>("roseExit");
        QVERIFY(!exit->isHidden());
        QCOMPARE(exit->geometry(), QRect(271, 455, 96, 18));
        QCOMPARE(exit->property("ImageFolder").toString(), installation->gui());
        QCOMPARE(control<QLabel>("lblMessage")->text(), QString());
    }

    // The sample skin's texts are drawn in one family, the exit button's caption too (it shares the
    // trees' font, which no skin sets).
    void theSampleDrawsEveryTextInOneFamily()
    {
        QVERIFY(init(2));
        // QFontInfo tells the family really used after font matching, where QFont::family() would
        // just repeat the one asked for.
        const QString family = QFontInfo(control<QLabel>("lblTallyboard")->font()).family();
        QStringList others;
        for (const char* name : {"lblVellin", "lblCurrentUser", "lblUserName", "lblDate", "lblTotal",
                                 "lblStudyTime", "SSUnitTree", "SSLessonTree", "roseExit"}) {
            const QString drawnIn = QFontInfo(control<QWidget>(name)->font()).family();
            // Mismatches are gathered instead of stopping at the first, so a failure names every
            // control that differs and the family it got.
            if (drawnIn != family)
                others << QStringLiteral("%1: %2").arg(QLatin1String(name), drawnIn);
        }
        QVERIFY2(others.isEmpty(), qPrintable(family + QStringLiteral(" beside ") + others.join(QLatin1String(", "))));
    }

    // A host's application style sheet that styles every kind of widget the tool's window has
    // leaves every pixel of the window as it was, on the sample and beside the lesson tree's scroll
    // bar: the tool draws its own look with a style no widget of it is given, in fonts and colours
    // of its own.
    // A dark skin's own colours beside the nodes: the exit caption in ExitForeRGB, the lessons'
    // open and close arrows in LessonForeRGB; a skin without ExitForeRGB keeps the black caption.
    void theSkinColoursTheArrowsAndTheExitCaption_data()
    {
        QTest::addColumn<QString>("exitColour"); // null: the setting left out
        QTest::addColumn<QColor>("caption");
        QTest::newRow("ExitForeRGB given") << "RGB(255,0,255)" << QColor(255, 0, 255);
        QTest::newRow("ExitForeRGB left out") << QString() << QColor(0, 0, 0);
    }
    void theSkinColoursTheArrowsAndTheExitCaption()
    {
        QFETCH(QString, exitColour);
        QFETCH(QColor, caption);
        // The null text of the second row leaves the setting out, which is what should bring the
        // black caption.
        installation->setSetting(QStringLiteral("ExitForeRGB"), exitColour);
        installation->setSetting(QStringLiteral("LessonForeRGB"), QStringLiteral("RGB(0,255,255)"));
        QVERIFY(init(2, false));
        start();
        QWidget* window = toolWindow();
        QTRY_VERIFY(window && window->isVisible());
        // Pixels of about the colour: small text and arrows are smoothed into the backdrop.
        const auto pixelsOf = [](const QImage& image, const QColor& colour, int near = 150) {
            int found = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    // Adds up the distances in red, green and blue and counts the pixel when the
                    // sum is below the limit. Against (0,255,255) a pixel (40,220,215) gives 40 +
                    // 35 + 40 = 115 and counts; (100,200,200) gives 210 and does not.
                    found += std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                                         std::abs(pixel.blue() - colour.blue()) <
                                     near
                                 ? 1
                                 : 0;
                }
            return found;
        };
        auto* exit = control<QAbstractButton>("roseExit");
        const QImage button = exit->grab().toImage();
        QVERIFY2(pixelsOf(button, caption) > 10, "the caption is not drawn in its colour");
        // In the black row no magenta may turn up, which shows that the other row's colour comes
        // from its setting. In the magenta row this check would contradict the one above.
        if (caption != QColor(255, 0, 255))
            QCOMPARE(pixelsOf(button, QColor(255, 0, 255)), 0);
        QTreeView* units = tree("SSUnitTree");
        // The lesson tree shows the lessons of the unit clicked, so a unit must be chosen before
        // there is an arrow to look at.
        const QPoint first = topLevelNode(units, 0).rect().center();
        movePointer(units->viewport(), first);
        QTest::mouseClick(units->viewport(), Qt::LeftButton, {}, first);

        // The arrow beside the first lesson with tools, in the 20 pixels left of its text.
        QTreeView* lessons = tree("SSLessonTree");
        QModelIndex lesson;
        for (int row = 0; row < lessons->model()->rowCount() && !lesson.isValid(); ++row)
            if (lessons->model()->hasChildren(lessons->model()->index(row, 0)))
                lesson = lessons->model()->index(row, 0);
        QVERIFY(lesson.isValid());
        // visualRect() starts to the right of the indentation, so the strip from 0 to the
        // indentation at the same height holds the arrow without the text. Both use viewport
        // coordinates, which is why the viewport is grabbed.
        const QRect arrow(0, lessons->visualRect(lesson).top(), lessons->indentation(), lessons->visualRect(lesson).height());
        const QImage drawn = lessons->viewport()->grab(arrow).toImage();
        // The limit is lower than the caption's because an arrow covers far fewer pixels than a
        // word.
        QVERIFY2(pixelsOf(drawn, QColor(0, 255, 255)) > 3, "the arrow is not drawn in the lessons' colour");
    }

    // The second row uses a unit long enough to need a scroll bar, so the sheet's scroll bar rules
    // have something to act on.
    void aHostsStyleSheetChangesNothing_data()
    {
        QTest::addColumn<bool>("largest");
        QTest::newRow("the sample") << false;
        QTest::newRow("the largest unit, beside its scroll bar") << true;
    }
    // Grabs the window once without the sheet and compares twice: after the sheet is set on the
    // running tool, and after a new tool is brought to the same state with the sheet already in
    // force.
    void aHostsStyleSheetChangesNothing()
    {
        QFETCH(bool, largest);
        const QString sheet = QStringLiteral(
            "QWidget { background: #202020; color: #e0e0e0; font: italic 14pt 'DejaVu Serif'; }"
            "QTreeView { border: 3px solid red; background: #303030; color: yellow; padding: 5px; }"
            "QTreeView::item { padding: 4px; color: yellow; background: #404040; }"
            "QTreeView::branch { background: green; image: none; }"
            "QHeaderView::section { background: blue; }"
            "QScrollBar:vertical { width: 30px; background: magenta; }"
            "QScrollBar::handle:vertical { background: cyan; min-height: 40px; }"
            "QScrollBar::add-line, QScrollBar::sub-line { background: orange; }"
            "QLabel { color: orange; background: navy; padding: 6px; }"
            "QAbstractButton { color: lime; background: purple; border: 2px solid white; }"
            "QToolTip { color: red; }");
        // Brings the window to one repeatable state: first unit clicked, first lesson open, no
        // hover. Both pictures must come from this same path, or they would differ for reasons
        // unrelated to the sheet.
        const auto show = [&] {
            course = largest ? readCourse(tallyboard::sample::largestCourseJson(), QStringLiteral("largest")).items
                             : readCourseFile(QStringLiteral(SAMPLE_COURSE_FILE)).items;
            QVERIFY(init(2));
            start();
            auto* units = control<QTreeView>("SSUnitTree");
            const QPoint at = topLevelNode(units, 0).rect().center();
            movePointer(units->viewport(), at);
            QTest::mouseClick(units->viewport(), Qt::LeftButton, {}, at);
            auto* lessons = control<QTreeView>("SSLessonTree");
            lessons->expand(topLevelNode(lessons, 0).index());
            movePointerOutTo(toolWindow()->mapToGlobal(QPoint(-100, -100))); // nothing pointed at
            // The override cursor goes when the tool has handled the pointer's leaving, so the
            // wait keeps a leftover hover state out of the picture.
            QTRY_VERIFY(!QGuiApplication::overrideCursor());
        };
        show();
        const QImage own = toolWindow()->grab().toImage();
        // The sheet belongs to the whole application. The guard clears it even when a failed check
        // returns early, so that later tests do not run under it.
        const auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        const auto differingPixels = [&own] {
            const QImage sheeted = toolWindow()->grab().toImage();
            // Pictures of different size cannot be compared pixel by pixel. The -1 can never equal
            // the expected 0, so a change of size fails the test.
            if (sheeted.size() != own.size())
                return -1;
            int differing = 0;
            for (int y = 0; y < own.height(); ++y)
                for (int x = 0; x < own.width(); ++x)
                    differing += own.pixel(x, y) != sheeted.pixel(x, y);
            return differing;
        };
        // Set while the tool shows, then before a tool starts.
        qApp->setStyleSheet(sheet);
        QCOMPARE(differingPixels(), 0);
        tool->Shutdown();
        // Releasing the object leaves the tool pointer dangling; it must be taken anew from the
        // next object before show() uses it.
        object.reset();
        object = CreateObject(QStringLiteral("Tallyboard.CTallyboard"));
        tool = qobject_cast<IResTalk*>(object.get());
        show();
        // Makes sure the rows test what their names say: the bar shows for the largest unit and
        // not for the sample.
        QCOMPARE(control<QTreeView>("SSLessonTree")->verticalScrollBar()->isVisible(), largest);
        QCOMPARE(differingPixels(), 0);
    }

    // The skin alone decides the look: a host's dark palette and another style, set while the tool
    // shows or before it starts, leave every pixel of its window as it was.
    void theHostsThemeChangesNothing()
    {
        // Same idea as a repeatable state for the picture: first unit chosen and the pointer
        // outside the window. The check on child nodes makes sure the lesson tree has content, so
        // its look is part of the comparison.
        const auto showFirstUnit = [this] {
            QVERIFY(init(2));
            start();
            auto* units = control<QTreeView>("SSUnitTree");
            const QPoint at = topLevelNode(units, 0).rect().center();
            QTest::mouseClick(units->viewport(), Qt::LeftButton, {}, at);
            QVERIFY(topLevelNode(control<QTreeView>("SSLessonTree"), 0).childCount() > 0);
            movePointerOutTo(toolWindow()->mapToGlobal(QPoint(-100, -100))); // nothing pointed at
            QTRY_VERIFY(!QGuiApplication::overrideCursor());
        };
        showFirstUnit();
        const QImage own = toolWindow()->grab().toImage();

        // Both are read before anything changes, since they are what the guard puts back.
        const QString hostStyle = QApplication::style()->name();
        const QPalette hostPalette = QApplication::palette();
        QPalette dark;
        // The first entry spells out std::pair so that the list's element type can be deduced; the
        // others are converted to it, Qt::white and Qt::black becoming QColor.
        for (const auto& [role, colour] : {std::pair{QPalette::Window, QColor(53, 53, 53)},
                                           {QPalette::WindowText, Qt::white},
                                           {QPalette::Base, QColor(25, 25, 25)},
                                           {QPalette::AlternateBase, QColor(53, 53, 53)},
                                           {QPalette::Text, Qt::white},
                                           {QPalette::Button, QColor(53, 53, 53)},
                                           {QPalette::ButtonText, Qt::white},
                                           {QPalette::Highlight, QColor(42, 130, 218)},
                                           {QPalette::Light, Qt::black},
                                           {QPalette::Mid, Qt::black},
                                           {QPalette::Dark, Qt::black}})
            dark.setColor(role, colour);
        // Set up before the theme changes, so style and palette are restored on every way out, a
        // failed comparison included.
        const auto restoreTheme = qScopeGuard([&] {
            QApplication::setStyle(hostStyle);
            QApplication::setPalette(hostPalette);
        });
        QApplication::setStyle(QStringLiteral("Windows"));
        QApplication::setPalette(dark);
        // Confirms that the other style really took effect, without which the equal pictures would
        // prove nothing. The style gives its name in lower case.
        QCOMPARE(QApplication::style()->name(), QStringLiteral("windows"));
        QCOMPARE(toolWindow()->grab().toImage(), own);

        tool->Shutdown();
        object.reset();
        object = CreateObject(QStringLiteral("Tallyboard.CTallyboard"));
        tool = qobject_cast<IResTalk*>(object.get());
        // The course is read again for the second tool, so that both showings begin with the same
        // data.
        course = readCourseFile(QStringLiteral(SAMPLE_COURSE_FILE)).items;
        showFirstUnit();
        QCOMPARE(toolWindow()->grab().toImage(), own);
    }

    // A host that shows the window during its modal session ends the session: the window stays up
    // as a modeless one and the host takes clicks again.
    void showDuringTheModalSession_data()
    {
        QTest::addColumn<bool>("hideAfter");
        QTest::newRow("Show") << false;
        QTest::newRow("Show, then Hide") << true;
    }
    // The outer timer calls Show inside the modal session, and the inner one runs in a later turn
    // of the event loop, after Show has had its effect.
    void showDuringTheModalSession()
    {
        QFETCH(bool, hideAfter);
        auto* button = new QPushButton(QStringLiteral("Host"), host.get()); // owned by the host
        button->setGeometry(5, 5, 50, 30);
        button->show();
        QSignalSpy clicked(button, &QPushButton::clicked);
        QVERIFY(init(3));
        QTimer::singleShot(0, this, [&] {
            tool->Show();
            QTimer::singleShot(0, this, [&] {
                // A session that did not end would hold the test here: end it, the checks fail.
                if (hideAfter || QGuiApplication::modalWindow())
                    tool->Hide();
            });
        });
        start();
        // With the Hide the window ends up hidden, without it visible. The wait allows for the
        // inner timer firing after start() has returned.
        QTRY_COMPARE(toolWindow()->isVisible(), !hideAfter);
        QVERIFY(!toolWindow()->isModal());
        QCOMPARE(QGuiApplication::modalWindow(), nullptr);
        QVERIFY(host->isEnabled());
        // The click goes to the host's QWindow, not to the button, so it takes the path on which
        // Qt blocks input during a modal session. The button's (10, 10) is (15, 15) in the host,
        // as the button sits at (5, 5).
        QTest::mouseClick(host->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(host.get(), QPoint(10, 10)));
        QCOMPARE(clicked.size(), 1);
    }

    // Disabling an owner leaves the windows it owns as they were; disabling the window itself holds.
    void anOwnedWindowKeepsItsOwnEnabledState()
    {
        QVERIFY(init(1));
        start();
        QWidget* window = toolWindow();
        QCOMPARE(window->parentWidget(), host.get());
        // With the host disabled the owned window must still take input, which an ordinary child
        // widget would not.
        host->setEnabled(false);
        QVERIFY(window->isEnabled());
        window->setEnabled(false);
        QVERIFY(!window->isEnabled());
        // Enabling the host must not undo the window's own disabling; that takes a call on the
        // window itself.
        host->setEnabled(true);
        QVERIFY(!window->isEnabled());
        window->setEnabled(true);
        QVERIFY(window->isEnabled());
    }

    // Minimizes the window from inside the session and looks one event loop turn later whether the
    // session still runs. Hide then ends it so that start() can return.
    void minimizingDoesNotEndTheModalSession()
    {
        QVERIFY(init(3));
        bool returned = false;
        bool modalWhileMinimized = false;
        QTimer::singleShot(0, this, [&] {
            toolWindow()->showMinimized();
            QTimer::singleShot(0, this, [&] {
                // The returned flag turns true once start() is back, so a timer that fired after
                // an early end of the session would record false here.
                modalWhileMinimized = !returned && QGuiApplication::modalWindow() && !host->isEnabled();
                tool->Hide();
            });
        });
        start();
        returned = true;
        QVERIFY(modalWhileMinimized);
        QCOMPARE(QGuiApplication::modalWindow(), nullptr);
        QVERIFY(host->isEnabled());
    }

    void usesTheMainResourcesWhenAsked()
    {
        // The name has to be in the manager before Init, which selects the resources.
        manager->setMainResourceName(QStringLiteral("HostResources"));
        QVERIFY(tool->Init(manager.get(), ResID, true, 2, host->winId()));
        // The selection now carries the host's main resource name and an empty second part, in
        // place of the name built from the tool's ID.
        QCOMPARE(CInfoRequestor::selectedResources().last(), (ResourceSelection{"HostResources", QString()}));
    }

    void userCloseBecomesACloseRequest_data()
    {
        QTest::addColumn<int>("initType");
        QTest::newRow("MDI child, its sub-window closed") << 0;
        QTest::newRow("top-level window closed") << 2;
    }
    // Closing by the user must be refused and turned into a request; the host decides. The second
    // half lets the host act on that request and checks that nothing is left behind.
    void userCloseBecomesACloseRequest()
    {
        QFETCH(int, initType);
        QVERIFY(init(initType));
        start();
        QWidget* window = toolWindow();
        // An MDI child is closed through the sub-window around it, which is its parent, so the
        // refusal must work there too.
        QWidget* closable = initType == 0 ? window->parentWidget() : window;
        // close() returns false when the close event was ignored.
        QVERIFY(!closable->close());
        QVERIFY(window->isVisible()); // the tool never closes itself
        QCOMPARE(reports(*manager), QStringList{"RequestClose"});

        // The reference host answers with Shutdown and the release of the tool.
        QSignalSpy released(manager.get(), &ToolManager::toolReleased);
        // Ownership passes to the manager here, so the test's own object is empty from now on and
        // the tool may vanish with the next request.
        manager->attachTool(std::move(object), ResID);
        QVERIFY(!closable->close());
        // The manager releases the tool later, from the event loop, and the windows also go with a
        // delay, hence the waiting checks.
        QTRY_COMPARE(released.size(), 1);
        // The first request is the one made before the manager held the tool; the second is the
        // one answered with the shutdown.
        QCOMPARE(reports(*manager), (QStringList{"RequestClose", "RequestClose", "ReportShutdown"}));
        QTRY_VERIFY(!toolWindow());
        QTRY_VERIFY(host->mdiArea()->subWindowList().isEmpty());
    }

    void exitButtonShowsTheHandAndAsksToClose()
    {
        QVERIFY(init(4));
        start();
        auto* exit = control<QAbstractButton>("roseExit");
        QWidget* window = toolWindow();
        // The pointer starts elsewhere in the window, so that moving onto the button is a real
        // entry and brings the enter event.
        movePointer(window, QPoint(5, 5));
        movePointer(exit, exit->rect().center());
        QTRY_VERIFY(QGuiApplication::overrideCursor());
        // A bitmap shape means the cursor came from a picture and is none of the standard shapes.
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
        QTest::mouseClick(exit, Qt::LeftButton, {}, exit->rect().center());
        QCOMPARE(reports(*manager), QStringList{"RequestClose"});
        QVERIFY(QGuiApplication::overrideCursor()); // a press leaves the pointer as it is
        movePointer(window, QPoint(5, 5));
        QTRY_VERIFY(!QGuiApplication::overrideCursor());

        // A disabled window shows no hand, but leaving the button still gives the default pointer.
        host->setEnabled(false);
        // The pointer is still outside when the host is disabled. Going in, out and in again tests
        // an entry that happens entirely while disabled; as a host child, the window is disabled
        // with the host.
        movePointer(exit, exit->rect().center());
        movePointer(window, QPoint(5, 5));
        movePointer(exit, exit->rect().center());
        QVERIFY(!QGuiApplication::overrideCursor());
        // A cursor set by the test stands in for one already in force: leaving the button clears
        // it even though the tool did not set it.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        movePointer(window, QPoint(5, 5));
        QTRY_VERIFY(!QGuiApplication::overrideCursor());
        host->setEnabled(true);
    }

    // The name is the folder before the last separator, with the path's final character left out
    // of the search. "/home/learners/Learner7/" therefore ends at the separator before Learner7
    // and gives learners, and "progress.dat/" counts as having none, which is error 5. An empty
    // path is accepted and changes nothing.
    void progressFileMessageNamesTheLearner_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("name");
        QTest::newRow("learner's folder") << "/home/learners/Learner7/progress.dat" << 0 << "Learner7";
        QTest::newRow("top folder") << "C:/progress.dat" << 0 << "C:";
        QTest::newRow("trailing separator gives the folder above")
            << "/home/learners/Learner7/" << 0 << "learners";
        QTest::newRow("no separator") << "progress.dat" << 5 << "Main Menu";
        QTest::newRow("only the last character") << "progress.dat/" << 5 << "Main Menu";
        QTest::newRow("empty") << "" << 0 << "Main Menu";
    }
    void progressFileMessageNamesTheLearner()
    {
        QFETCH(QString, path);
        QFETCH(int, error);
        QFETCH(QString, name);
        QVERIFY(init(2));
        // An error of 0 means that the call raised none.
        QCOMPARE(errorOf([&] { tool->Message(path); }), error);
        QCOMPARE(control<QLabel>("lblUserName")->text(), name);
        QCOMPARE(toolWindow()->property("ProgressDataFile").toString(), path); // stored even when it fails
    }

    // Covers messages that are neither a path nor menu data, and the placement by Message and
    // Move. Positions pass the interface in twips, so pixel values are multiplied by the twips per
    // pixel of their axis.
    void otherMessagesAndPlacement()
    {
        QVERIFY(init(2));
        QWidget* window = toolWindow();
        const double tx = twipsPerPixelX();
        const double ty = twipsPerPixelY();

        tool->Message(QVariant());
        tool->Message(42);
        // A string list is not a variant list, so it is ignored like the number and the empty
        // value, not read as a placement.
        tool->Message(QVariant::fromValue(QStringList{QStringLiteral("a")}));
        QCOMPARE(reports(*manager), QStringList());
        QVERIFY(!window->isVisible()); // none of them starts the tool

        // The first item is skipped; the second is the left edge and the third the top, here 150
        // and 75 pixels.
        tool->Message(QVariantList{QStringLiteral("ignored"), 150 * tx, 75 * ty});
        QCOMPARE(window->pos(), QPoint(150, 75));
        // A left edge that is no number gives 13 and a list too short to hold one gives 9. Neither
        // moves the window, as the next check on the position shows.
        QCOMPARE(errorOf([&] { tool->Message(QVariantList{0, QStringLiteral("left"), 10}); }), 13);
        QCOMPARE(errorOf([&] { tool->Message(QVariantList{0}); }), 9);
        QCOMPARE(window->pos(), QPoint(150, 75));
        QCOMPARE(errorOf([&] { tool->Message(QVariantList{0, 10 * tx}); }), 9);
        QCOMPARE(window->pos(), QPoint(10, 75)); // the left edge came first

        // Arguments left out keep their present values: the top stays at 75 and the size at 640 x
        // 480.
        tool->Move(float(20 * tx)); // only the left edge
        QCOMPARE(window->geometry(), QRect(20, 75, 640, 480));
        tool->Move(float(30 * tx), 40 * ty, 300 * tx, 200 * ty);
        QCOMPARE(window->geometry(), QRect(30, 40, 300, 200));

        // No larger than the screens together; the placement reported is the one the window has.
        QRect screens;
        // Uniting the rectangles gives the area that spans all screens, which is the limit for the
        // window's size.
        for (const QScreen* screen : QGuiApplication::screens())
            screens |= screen->geometry();
        // At 15 twips per pixel this asks for 30000 pixels each way, far beyond usual screens, so
        // the limit has to take effect.
        tool->Move(0, 0, 450000, 450000);
        QCOMPARE(window->size(), screens.size());
        tool->Shutdown();
        const HostCall shutdown = manager->calls().constLast();
        QCOMPARE(shutdown.call, QStringLiteral("ReportShutdown"));
        // The report holds single-precision twips, so the division may miss the whole pixel
        // slightly and is rounded before comparing.
        QCOMPARE(qRound(shutdown.Width / tx), screens.width());
        QCOMPARE(qRound(shutdown.Height / ty), screens.height());

        QCOMPARE(tool->DirectConnect(nullptr, QString()), -1);
        QCOMPARE(tool->ID(), ResID);
    }

    void startsOnlyOnceTheMenuDataHasCome()
    {
        QVERIFY(init(2));
        // Startup before the menu data has come shows nothing, and the host stays disabled because
        // the start is not complete.
        tool->Startup();
        QVERIFY(!toolWindow()->isVisible());
        QVERIFY(!host->isEnabled());
        tool->Message(QVariant::fromValue<QObject*>(nullptr)); // an empty object clears the menu data
        QVERIFY(!toolWindow()->isVisible());

        QObject notACollection;
        // An object of the wrong kind is an error, whereas the null object above is accepted.
        QCOMPARE(errorOf([&] { tool->Message(QVariant::fromValue(&notACollection)); }), 13);
        start();
        QVERIFY(toolWindow()->isVisible());
        tool->Hide();
        QVERIFY(!toolWindow()->isVisible());
        // The menu data outlives Hide, so a further Startup needs no new message to show the
        // window.
        tool->Startup(); // shows again
        QVERIFY(toolWindow()->isVisible());
        tool->Hide();
        tool->Show();
        QVERIFY(toolWindow()->isVisible());
        QCOMPARE(reports(*manager), QStringList());
    }

    void releasedWithoutShutdownTakesItsWindow()
    {
        QVERIFY(init(0));
        start();
        QCOMPARE(host->mdiArea()->subWindowList().size(), 1);
        // The object is destroyed without a Shutdown. The tool's window must be gone at once,
        // while the sub-window around it may take until the event loop runs. The tool pointer is
        // not valid after this.
        object.reset();
        QVERIFY(!toolWindow());
        QTRY_VERIFY(host->mdiArea()->subWindowList().isEmpty());
    }

    void withoutAHostWindowNothingIsDisabled()
    {
        // Puts the host in a known state, so that the check after init() tells what Init did and
        // not what was there before.
        host->setEnabled(true);
        QVERIFY(init(0, false));
        QVERIFY(host->isEnabled());
        // Type 0 asks for an MDI child, but falls back to a top-level window here.
        QVERIFY(toolWindow()->isWindow()); // no MDI client to go into
        start();
        QVERIFY(toolWindow()->isVisible());
    }
};

// Supplies main() with an application object and runs the slots. The include after it is needed
// because a class with Q_OBJECT is declared in this .cpp, so its generated code must be compiled
// here.
QTEST_MAIN(TestTallyboard)
#include "tst_tallyboard.moc"
