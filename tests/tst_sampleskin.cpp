/*
 * Checks the sample skin's files on disk against what the skin code can read, without starting the
 * tool. The settings file is parsed once, before the other tests, into a list that keeps the
 * file's order and any duplicates; the tests then compare that list with a fixed set of names,
 * check each value's form, and use some values to find the pictures and the toolbar file. Names
 * are looked up without regard to case, while the comparison with the fixed set is exact in case
 * and order. Pictures, the cursor and tab stops go through the platform code, whose
 * AutomationError is turned into a test failure.
 */
#include "platform/Conversions.h"
#include "platform/Pictures.h"

#include <tallyboard/AutomationError.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <optional>

using namespace tallyboard;

namespace {

// Where the generator puts the finger's tip.
constexpr QPoint FingerHotSpot(12, 1);

// SAMPLE_TOOLS_DIR has to be a string literal, as it is joined to the next literal at compile
// time. Both folders end in a slash, so file names are appended directly.
const QString SkinFolder = QStringLiteral(SAMPLE_TOOLS_DIR "/Tallyboard/");
const QString PictureFolder = SkinFolder + QStringLiteral("Gui/");

// The names in the order the file must give them. The parts add up to 26 single names, 2 x 4 for
// the trees, 7 x 7 - 1 for the labels and 2 at the end: 84.
QStringList expectedNames()
{
    QStringList names = {
        "toolbar",         "CultureTip",      "Help",           "LearningStrategy",
        "UnitFont",        "UnitFontSize",    "UnitAttrBold",   "UnitForeRGB",
        "LessonFont",      "LessonFontSize",  "LessonAttrBold", "LessonForeRGB",
        "ToolFont",        "ToolFontSize",    "ToolAttrBold",   "ToolForeRGB",
        "SelectedForeRGB", "SelectedBackRGB", "EnteredForeRGB", "HiLiteForeRGB",
        "HiLiteBackRGB",   "BackGround",      "ExitMenu",       "ExitForeRGB",    "UnitBmp",
        "LessonBmp",
    };
    for (const QString tree : {"SSUnitTree", "SSLessonTree"})
        for (const QString part : {"Left", "Top", "Width", "Height"})
            names.append(tree + u'.' + part);
    // lblUserName is the one label without a Caption setting, hence 48 names here and not 49.
    for (const QString label : {"lblTallyboard", "lblVellin", "lblCurrentUser", "lblUserName", "lblDate",
                                "lblTotal", "lblStudyTime"})
        for (const QString part : {"Left", "Top", "Font", "FontBold", "FontSize", "ForeColor", "Caption"})
            if (label != QLatin1String("lblUserName") || part != QLatin1String("Caption"))
                names.append(label + u'.' + part);
    names << QStringLiteral("SSLessonTree.TabStops") << QStringLiteral("MinSecondsForToolComplete");
    return names;
}

struct Setting {
    QString name;
    QString value;
};

// The "name=value" lines of the [CONFIG] section, as the skin author wrote them.
QList<Setting> readSkin(const QString& path)
{
    // A file that can't be opened gives an empty list, the same as a file without settings;
    // initTestCase fails on either.
    QList<Setting> settings;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return settings;
    QTextStream in(&file);
    bool inConfig = false;
    while (!in.atEnd()) {
        // Trimming comes first, so an indented # or [ still counts as the start of its line. A #
        // later in a line stays part of the value.
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'['))
            inConfig = line.compare(QLatin1String("[CONFIG]"), Qt::CaseInsensitive) == 0;
        else if (inConfig && line.contains(u'='))
            settings.append({line.section(u'=', 0, 0).trimmed(), line.section(u'=', 1).trimmed()});
    }
    return settings;
}

// The first match wins, and nullopt tells a missing setting from one that is present but empty.
std::optional<QString> valueOf(const QList<Setting>& settings, const QString& name)
{
    for (const Setting& setting : settings)
        if (setting.name.compare(name, Qt::CaseInsensitive) == 0)
            return setting.value;
    return std::nullopt;
}

} // namespace

class TestSampleSkin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void configHasEverySettingOnce();
    void valuesHaveTheirKinds();
    void picturesLoad_data();
    void picturesLoad();
    void fingerCursorPointsWithItsTip();
    void toolbarFileIsThere();

private:
    QList<Setting> m_settings;
    // Merges a missing setting with an empty one; tests that need the difference must call
    // valueOf.
    QString value(const QString& name) const { return valueOf(m_settings, name).value_or(QString()); }
};

// When this fails, Qt Test runs none of the other test functions, so they can count on a list that
// isn't empty.
void TestSampleSkin::initTestCase()
{
    m_settings = readSkin(SkinFolder + QStringLiteral("tallyboard.cfg"));
    QVERIFY2(!m_settings.isEmpty(),
             qPrintable(SkinFolder + QStringLiteral("tallyboard.cfg has no settings")));
}

void TestSampleSkin::configHasEverySettingOnce()
{
    QStringList names;
    QSet<QString> folded;
    for (const Setting& setting : m_settings) {
        names.append(setting.name);
        // Names are folded because valueOf ignores case: "unitfont" after "UnitFont" would never
        // be found.
        QVERIFY2(!folded.contains(setting.name.toCaseFolded()), qPrintable(setting.name + " is set twice"));
        folded.insert(setting.name.toCaseFolded());
    }
    // The fixed count also has to change when a setting is added to both the skin and
    // expectedNames.
    QCOMPARE(names.size(), 84);
    QCOMPARE(names, expectedNames());
}

// The kind of a value is chosen by how its name ends. Names that match no branch, such as fonts
// and captions, only need some text.
void TestSampleSkin::valuesHaveTheirKinds()
{
    // No spaces are allowed between the parts. Three digits let 999 through, so the range is
    // checked separately below.
    const QRegularExpression colour(QStringLiteral(R"(^RGB\((\d{1,3}),(\d{1,3}),(\d{1,3})\)$)"));
    for (const Setting& setting : m_settings) {
        const QString& name = setting.name;
        const QString& text = setting.value;
        QVERIFY2(!text.isEmpty(), qPrintable(name + " is empty"));
        if (name.endsWith(QLatin1String("RGB")) || name.endsWith(QLatin1String("ForeColor"))) {
            // This is the one colour that may be "none", in any case; other colours need the RGB
            // form.
            if (name == QLatin1String("HiLiteBackRGB") &&
                text.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
                continue;
            const QRegularExpressionMatch match = colour.match(text);
            QVERIFY2(match.hasMatch(), qPrintable(name + " is not a colour: " + text));
            for (int i = 1; i <= 3; ++i)
                QVERIFY2(match.captured(i).toInt() <= 255, qPrintable(name + ": " + text));
        } else if (name.endsWith(QLatin1String("Bold"))) {
            QVERIFY2(text == QLatin1String("True") || text == QLatin1String("False"),
                     qPrintable(name + ": " + text));
        } else if (name.endsWith(QLatin1String("Size")) || name.endsWith(QLatin1String(".Left")) ||
                   name.endsWith(QLatin1String(".Top")) || name.endsWith(QLatin1String(".Width")) ||
                   name.endsWith(QLatin1String(".Height")) ||
                   name == QLatin1String("MinSecondsForToolComplete")) {
            // toInt clears the flag for text such as "12.5" or "12px", which would otherwise read
            // as 0 and pass.
            bool whole = false;
            const int number = text.toInt(&whole);
            QVERIFY2(whole && number >= 0, qPrintable(name + " is not a whole number: " + text));
        }
    }
    QVERIFY(!value(QStringLiteral("ExitMenu")).contains(u','));

    // The stops are a list the tree accepts, and each column heading stands over the lesson tree.
    QList<int> stops;
    try {
        stops = parseTabStops(value(QStringLiteral("SSLessonTree.TabStops")));
    } catch (const AutomationError& error) {
        QFAIL(qPrintable(error.description()));
    }
    // Also guards stops.first() below, since QVERIFY leaves the function when it fails.
    QVERIFY(stops.size() >= 3);
    const int treeLeft = toInt16(value(QStringLiteral("SSLessonTree.Left")));
    const int treeRight = treeLeft + toInt16(value(QStringLiteral("SSLessonTree.Width")));
    const int treeTop = toInt16(value(QStringLiteral("SSLessonTree.Top")));
    // The tree has to end inside 640 x 480, the size picturesLoad requires of the background.
    QVERIFY(treeRight <= 640 && treeTop + toInt16(value(QStringLiteral("SSLessonTree.Height"))) <= 480);
    for (const QString heading : {"lblDate", "lblTotal", "lblStudyTime"}) {
        const int left = toInt16(value(heading + QStringLiteral(".Left")));
        // Stops are counted from the tree's left edge. With a tree at 250 and a first stop of 20,
        // a heading at 270 fails and one at 271 passes.
        QVERIFY2(left > treeLeft + stops.first() && left < treeRight, qPrintable(heading));
        QVERIFY2(toInt16(value(heading + QStringLiteral(".Top"))) < treeTop, qPrintable(heading));
    }
}

void TestSampleSkin::picturesLoad_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QSize>("size");
    // An empty setting name makes picturesLoad use a fixed file name, as this picture isn't named
    // by the skin.
    QTest::newRow("before set-up") << QString() << QSize(640, 480);
    QTest::newRow("BackGround") << QStringLiteral("BackGround") << QSize(640, 480);
    QTest::newRow("UnitBmp") << QStringLiteral("UnitBmp") << QSize(); // the unit tree's size
    QTest::newRow("LessonBmp") << QStringLiteral("LessonBmp") << QSize();
}

void TestSampleSkin::picturesLoad()
{
    QFETCH(QString, setting);
    QFETCH(QSize, size);
    const QString name = setting.isEmpty() ? QStringLiteral("1.L.tallyboardbk.bmp") : value(setting);
    QVERIFY2(!name.isEmpty(), qPrintable(setting));
    // A default QSize is -1 x -1 and so invalid, which marks the rows whose size comes from the
    // skin: the picture must cover its tree exactly.
    if (!size.isValid()) {
        const QString tree = setting == QLatin1String("UnitBmp") ? QStringLiteral("SSUnitTree.")
                                                                 : QStringLiteral("SSLessonTree.");
        size = QSize(toInt16(value(tree + QStringLiteral("Width"))),
                     toInt16(value(tree + QStringLiteral("Height"))));
    }
    QPixmap picture;
    try {
        picture = LoadPicture(PictureFolder + name);
    } catch (const AutomationError& error) {
        // QFAIL returns from the test, so the size is compared only for a picture that loaded.
        QFAIL(qPrintable(error.description()));
    }
    QCOMPARE(picture.size(), size);
}

void TestSampleSkin::fingerCursorPointsWithItsTip()
{
    QCursor cursor;
    try {
        cursor = LoadCursor(PictureFolder + QStringLiteral("Finger16.cur"));
    } catch (const AutomationError& error) {
        QFAIL(qPrintable(error.description()));
    }
    QCOMPARE(cursor.hotSpot(), FingerHotSpot);
    const QImage image = cursor.pixmap().toImage();
    // Has to precede the pixel checks, which read up to column and row 31. A cursor without a
    // pixmap gives an empty image and stops here.
    QCOMPARE(image.size(), QSize(32, 32));
    // Two transparent corners show that the cursor's mask was applied and the picture isn't a
    // solid square.
    QCOMPARE(image.pixelColor(0, 31).alpha(), 0);
    QCOMPARE(image.pixelColor(31, 0).alpha(), 0);
    // One mostly opaque pixel in the 3 x 3 block around the hot spot is enough. For (12, 1) that
    // is columns 11 to 13 and rows 0 to 2, still inside the image.
    bool inked = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            inked = inked || image.pixelColor(FingerHotSpot + QPoint(dx, dy)).alpha() > 128;
    QVERIFY2(inked, "nothing drawn at the hot spot");
}

void TestSampleSkin::toolbarFileIsThere()
{
    const QString name = value(QStringLiteral("toolbar"));
    QVERIFY(!name.isEmpty());
    QFile file(SkinFolder + name);
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
    // Text mode turns CRLF into a plain line feed, so blank lines are empty and skipped instead of
    // counting as entries.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The file needs at least one line starting with # and, below, at least one that doesn't, so a
    // file of comments alone fails.
    QVERIFY(
        std::any_of(lines.begin(), lines.end(), [](const QString& line) { return line.startsWith(u'#'); }));
    QVERIFY(
        std::any_of(lines.begin(), lines.end(), [](const QString& line) { return !line.startsWith(u'#'); }));
}

QTEST_MAIN(TestSampleSkin)
#include "tst_sampleskin.moc"
