/*
 * Runs checkSkin on the sample skins and on copies spoilt in one chosen way, and compares the
 * lines it prints, and mostly its status, with what is expected. The two table-driven tests copy
 * the sample into a temporary folder, apply a row's edits and file changes there, run check() and
 * look at the summary in the last line as well as at the findings before it. The sample must
 * therefore pass on its own, or a row's finding could not be put down to its edit. The dark sample
 * gets one more test, which measures the contrast of its texts against the pixels behind them.
 */
#include "SkinCheck.h"

#include "config/ConfigFile.h"
#include "config/SkinSettings.h"
#include "config/TextFile.h"
#include "platform/ColorValue.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <cmath>

using namespace tallyboard;
using namespace tallyboard::host;

namespace {

// The folder above Tallyboard/, not the skin folder itself: checkSkin is given this one, while the
// tests that open or copy files add "/Tallyboard" themselves.
const QString SampleTools = QStringLiteral(SAMPLE_TOOLS_DIR);
// The summary of a skin without problems. Warnings may stand before it, so a test that wants a
// skin free of them compares the whole list of lines with this one.
const QString Ok = QStringLiteral("OK: the tool starts with this skin");

// The summary expected when the tool would not start: stopsAt(2, "UnitFontSize") gives "2
// problems: the tool would stop at the first, UnitFontSize". The name is the first problem in the
// tool's own order, which need not be the order of the lines in the cfg.
QString stopsAt(int problems, const QString& name)
{
    return QStringLiteral("%1 %2: the tool would stop at the first, %3")
        .arg(problems)
        .arg(problems == 1 ? QStringLiteral("problem") : QStringLiteral("problems"), name);
}

// Copies a folder with its subfolders and gives up at the first failure, leaving what was copied
// so far. The target has to be new or empty, since QFile::copy does not overwrite a file that is
// already there.
bool copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + u'/' + entry.fileName();
        // Both branches are negated, so the condition is true when the step failed, whether that
        // was the copy of a subfolder or of a single file.
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// One run of checkSkin: its status, 0 if the tool starts and its window can be filled, else 1, and
// its output without blank lines.
struct Checked {
    int status;
    QStringList lines;
};

Checked check(const QString& toolsFolder)
{
    QString text;
    QTextStream out(&text);
    const int status = checkSkin(toolsFolder, out);
    // SkipEmptyParts drops the empty piece after the final line break. Without that, lines.last()
    // would be an empty string and not the summary the tests compare.
    return {status, text.split(u'\n', Qt::SkipEmptyParts)};
}

// Line numbers as the text of the line they name, so expectations do not depend on where the
// sample's lines fall; a number outside the file shows as such and matches nothing.
QStringList withLineTexts(const QStringList& lines, const QStringList& cfgLines, const QString& folder)
{
    static const QRegularExpression number(QStringLiteral(R"((tallyboard\.cfg:|line )(\d+))"));
    QStringList result;
    for (QString line : lines) {
        // The temporary folder has another name in each run, so it is replaced by a fixed word.
        line.replace(folder, QStringLiteral("<tools>"));
        QString replaced;
        // The end of the last match in the unchanged line. The new text grows in a string of its
        // own, so the matches' offsets stay right although the inserted text differs in length
        // from the number.
        qsizetype from = 0;
        for (const QRegularExpressionMatch& match : number.globalMatch(line)) {
            // The output counts lines from 1, the list from 0. With "UnitFontSize=10" as the cfg's
            // twelfth line, "tallyboard.cfg:12: warning" becomes
            // "tallyboard.cfg:[UnitFontSize=10]: warning".
            const int index = match.captured(2).toInt() - 1;
            const QString text =
                index >= 0 && index < cfgLines.size() ? cfgLines.at(index) : QStringLiteral("no such line");
            replaced += line.mid(from, match.capturedStart() - from) + match.captured(1) + u'[' + text + u']';
            from = match.capturedEnd();
        }
        // The rest after the last match. For a line without a match, from is still 0 and this is
        // the whole line.
        result.append(replaced + line.mid(from));
    }
    return result;
}

} // namespace

// Qt Test runs the private slots one by one and calls a slot for each row of the slot named like
// it with _data at the end. A new test has to be declared here as a slot to run at all.
class TestSkinCheck : public QObject {
    Q_OBJECT

private slots:
    void sampleSkinStarts();
    void settingNamesAreTheSampleSkinsInOrder();
    void spoiltSkins_data();
    void spoiltSkins();
    void skinsThatDrawAWrongWindow_data();
    void skinsThatDrawAWrongWindow();
    void theDarkSampleSkinPassesWithoutAWarning();
    void theDarkSampleSkinsTextsReadOnTheirBackgrounds();
};

// The sample passes with a single line, so without warnings, and with or without a slash after the
// folder's name.
void TestSkinCheck::sampleSkinStarts()
{
    for (const QString& folder : {SampleTools, SampleTools + u'/'}) {
        const Checked checked = check(folder);
        QCOMPARE(checked.lines, QStringList{Ok});
        QCOMPARE(checked.status, 0);
    }
}

// Ties the checker's list of setting names to the sample cfg, in the same order. A setting added
// to or taken from one has to be changed in the other too, and in the count below.
void TestSkinCheck::settingNamesAreTheSampleSkinsInOrder()
{
    TextFile file;
    QVERIFY2(file.open(SampleTools + QStringLiteral("/Tallyboard/tallyboard.cfg")),
             qPrintable(file.errorString()));
    SettingsTable settings;
    readSettings(file, settings);
    // The fixed count catches what comparing the two lists cannot: a name lost from both at once.
    QCOMPARE(skinSettingNames().size(), 84);
    QCOMPARE(skinSettingNames(), settings.names());
}

// Each row spoils the sample in one way and says what must come out. A row without a fault, or
// with warnings alone, ends in Ok with status 0; one with a problem has status 1. The texts in
// expected are compared after withLineTexts, which is why they hold a cfg line in brackets where
// the output has a number.
void TestSkinCheck::spoiltSkins_data()
{
    QTest::addColumn<QStringList>("edits"); // pairs of cfg text and its replacement
    QTest::addColumn<QString>("removed");   // paths inside Tallyboard/
    // A file inside Tallyboard/ that a folder of the same name replaces: the path exists, but
    // cannot be read as a file.
    QTest::addColumn<QString>("folder");
    // A file inside Tallyboard/ whose content is replaced by plain text: it can be read, but is
    // not a picture.
    QTest::addColumn<QString>("junk");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("expected"); // each a part of one output line
    // The exact number of warning lines, so a warning that no row expects fails the test too.
    QTest::addColumn<int>("warnings");
    QTest::addColumn<QString>("last");

    // Marks a column the row does not use; spoiltSkins() skips an empty path.
    const QString none;
    // The edit takes the line break along, so the whole line is gone. A missing setting has no
    // line to point at, hence "tallyboard.cfg:" without brackets.
    QTest::newRow("setting removed") << QStringList{"LessonAttrBold=False\n", ""} << none << none << none << 1
                                     << QStringList{"tallyboard.cfg: LessonAttrBold is missing (a flag"} << 0
                                     << stopsAt(1, "LessonAttrBold");
    QTest::newRow("flag yes")
        << QStringList{"UnitAttrBold=True", "UnitAttrBold=yes"} << none << none << none << 1
        << QStringList{"tallyboard.cfg:[UnitAttrBold=yes]: UnitAttrBold = \"yes\" is not a flag"} << 0
        << stopsAt(1, "UnitAttrBold");
    QTest::newRow("colour with four parts")
        << QStringList{"ToolForeRGB=RGB(92,80,64)", "ToolForeRGB=RGB(92,80,64,7)"} << none << none << none
        << 1
        << QStringList{"tallyboard.cfg:[ToolForeRGB=RGB(92,80,64,7)]: ToolForeRGB = \"RGB(92,80,64,7)\" is "
                       "not a "
                       "colour"}
        << 0 << stopsAt(1, "ToolForeRGB");
    // 70000 is a whole number in itself, but more than 16 bits can hold, whose highest value is
    // 65535 even without a sign.
    QTest::newRow("size beyond 16 bits")
        << QStringList{"SSUnitTree.Width=200", "SSUnitTree.Width=70000"} << none << none << none << 1
        << QStringList{"tallyboard.cfg:[SSUnitTree.Width=70000]: SSUnitTree.Width = \"70000\" is not a whole "
                       "number"}
        << 0 << stopsAt(1, "SSUnitTree.Width");
    QTest::newRow("label font size 0")
        << QStringList{"lblVellin.FontSize=9", "lblVellin.FontSize=0"} << none << none << none << 1
        << QStringList{"tallyboard.cfg:[lblVellin.FontSize=0]: lblVellin.FontSize = \"0\" is not a font size"}
        << 0 << stopsAt(1, "lblVellin.FontSize");
    // Unlike a label's font size 0 in the row above, this does not stop the tool: it starts with
    // trees it cannot fill. It still counts as a problem and gives status 1, only with a summary
    // of its own.
    QTest::newRow("tree font size 0")
        << QStringList{"ToolFontSize=8", "ToolFontSize=0"} << none << none << none << 1
        << QStringList{"tallyboard.cfg:[ToolFontSize=0]: ToolFontSize = \"0\" is not a font size",
                       "cannot fill its trees"}
        << 0 << QStringLiteral("1 problem: the tool starts, but its window will be wrong at ToolFontSize");
    // The list has to rise from stop to stop, and 100 comes after 142.
    QTest::newRow("tab stops not increasing")
        << QStringList{"SSLessonTree.TabStops=44,168,236,306", "SSLessonTree.TabStops=44,142,100"} << none
        << none << none << 1
        << QStringList{"tallyboard.cfg:[SSLessonTree.TabStops=44,142,100]: SSLessonTree.TabStops = "
                       "\"44,142,100\" "
                       "is not a list"}
        << 0 << stopsAt(1, "SSLessonTree.TabStops");
    // A caption is taken whole, so a comma in it neither splits it nor brings a warning.
    QTest::newRow("exit caption with a comma") << QStringList{"ExitMenu=Exit", "ExitMenu=Exit, now"} << none
                                               << none << none << 0 << QStringList{} << 0 << Ok;
    // "none" is a proper value for this colour and passes without a warning, unlike the bad values
    // in the rows that follow.
    QTest::newRow("hover back colour none")
        << QStringList{"HiLiteBackRGB=RGB(250,236,205)", "HiLiteBackRGB=none"} << none << none << none << 0
        << QStringList{} << 0 << Ok;
    // A bad hover colour only brings a warning, because built-in colours take its place. An
    // ordinary colour such as ToolForeRGB stops the tool when it is bad.
    QTest::newRow("hover colour not a colour")
        << QStringList{"HiLiteForeRGB=RGB(150,84,16)", "HiLiteForeRGB=red"} << none << none << none << 0
        << QStringList{"tallyboard.cfg:[HiLiteForeRGB=red]: warning: HiLiteForeRGB = \"red\" is not a colour",
                       "built-in hover colours"}
        << 1 << Ok;
    QTest::newRow("hover back colour with a bad RGB")
        << QStringList{"HiLiteBackRGB=RGB(250,236,205)", "HiLiteBackRGB=RGB()"} << none << none << none << 0
        << QStringList{"tallyboard.cfg:[HiLiteBackRGB=RGB()]: warning: HiLiteBackRGB = \"RGB()\" is not a "
                       "colour"}
        << 1 << Ok;
    QTest::newRow("hover back colour removed")
        << QStringList{"HiLiteBackRGB=RGB(250,236,205)\n", ""} << none << none << none << 0
        << QStringList{"tallyboard.cfg: warning: HiLiteBackRGB is missing"} << 1 << Ok;
    // The fault lies in the missing file, but the finding points at the cfg line that names it,
    // since that is where the skin's maker has to look.
    QTest::newRow("picture missing") << QStringList{} << "Gui/unit_panel.bmp" << none << none << 1
                                     << QStringList{"tallyboard.cfg:[UnitBmp=unit_panel.bmp]: UnitBmp = "
                                                    "\"unit_panel.bmp\": the picture cannot be "
                                                    "loaded: "}
                                     << 0 << stopsAt(1, "UnitBmp");
    QTest::newRow("folder in place of a picture")
        << QStringList{} << none << "Gui/lesson_panel.bmp" << none << 1
        << QStringList{"tallyboard.cfg:[LessonBmp=lesson_panel.bmp]: LessonBmp = \"lesson_panel.bmp\": the "
                       "picture "
                       "cannot be loaded: "}
        << 0 << stopsAt(1, "LessonBmp");
    QTest::newRow("picture that is not one")
        << QStringList{} << none << none << "Gui/tallyboard_back.bmp" << 1
        << QStringList{"tallyboard.cfg:[BackGround=tallyboard_back.bmp]: BackGround = "
                       "\"tallyboard_back.bmp\": the "
                       "picture cannot be loaded: "}
        << 0 << stopsAt(1, "BackGround");
    // toolbar.txt is there, one folder above Gui/, so the message shows that the path is refused
    // for leaving Gui/ and not because nothing was found.
    QTest::newRow("picture outside Gui")
        << QStringList{"BackGround=tallyboard_back.bmp", "BackGround=../toolbar.txt"} << none << none << none
        << 1
        << QStringList{"BackGround = \"../toolbar.txt\": the picture cannot be loaded: \"../toolbar.txt\" is "
                       "not a "
                       "file in Gui/"}
        << 0 << stopsAt(1, "BackGround");
    // No cfg line names this picture, so the finding gives the file's path in place of a line, and
    // the summary the file's name. The cursor's row below works the same way.
    QTest::newRow("window background missing")
        << QStringList{} << "Gui/1.L.tallyboardbk.bmp" << none << none << 1
        << QStringList{"Gui/1.L.tallyboardbk.bmp: the picture cannot be loaded: "} << 0
        << stopsAt(1, "1.L.tallyboardbk.bmp");
    QTest::newRow("folder in place of the cursor")
        << QStringList{} << none << "Gui/Finger16.cur" << none << 1
        << QStringList{"Gui/Finger16.cur: the cursor cannot be loaded: "} << 0 << stopsAt(1, "Finger16.cur");
    // The later line wins, so "huge" is never judged and one warning is all. The mention of the
    // overruled line goes through the "line " part of the pattern in withLineTexts.
    QTest::newRow("name given twice, the later good")
        << QStringList{"UnitFontSize=10", "UnitFontSize=huge\nUnitFontSize=10"} << none << none << none << 0
        << QStringList{"tallyboard.cfg:[UnitFontSize=10]: warning: UnitFontSize is given twice: this line "
                       "wins over "
                       "line [UnitFontSize=huge]"}
        << 1 << Ok;
    // Names match whatever their letter case, so the second line overrules the good first one. The
    // warning quotes the name as it is written there, the problem uses the setting's proper name.
    QTest::newRow("name given twice, the later bad")
        << QStringList{"UnitFontSize=10", "UnitFontSize=10\nunitFONTsize=huge"} << none << none << none << 1
        << QStringList{"tallyboard.cfg:[unitFONTsize=huge]: warning: unitFONTsize is given twice: this line "
                       "wins "
                       "over line [UnitFontSize=10]",
                       "tallyboard.cfg:[unitFONTsize=huge]: UnitFontSize = \"huge\" is not a font size"}
        << 1 << stopsAt(1, "UnitFontSize");
    QTest::newRow("name in another letter case") << QStringList{"UnitFontSize=10", "unitfontsize=10"} << none
                                                 << none << none << 0 << QStringList{} << 0 << Ok;
    QTest::newRow("unknown name") << QStringList{"UnitForeRGB=RGB(40,56,64)",
                                                 "UnitForeRGB=RGB(40,56,64)\nUnitBackRGB=RGB(1,2,3)"}
                                  << none << none << none << 0
                                  << QStringList{"tallyboard.cfg:[UnitBackRGB=RGB(1,2,3)]: warning: "
                                                 "UnitBackRGB is not a setting of the tool"}
                                  << 1 << Ok;
    QTest::newRow("line without =") << QStringList{"Help=Help", "Help=Help\nLearning tips"} << none << none
                                    << none << 0
                                    << QStringList{"tallyboard.cfg:[Learning tips]: warning: a line without "
                                                   "\"=\" is ignored: Learning tips"}
                                    << 1 << Ok;
    // The line before [CONFIG] does not count as a first giving of the name: the sample's own
    // UnitFontSize=10 further down stays in force without a warning about a repeated name.
    QTest::newRow("setting before [CONFIG]")
        << QStringList{"[CONFIG]", "UnitFontSize=12\n[CONFIG]"} << none << none << none << 0
        << QStringList{"tallyboard.cfg:[UnitFontSize=12]: warning: UnitFontSize comes before [CONFIG]"} << 1
        << Ok;
    // The inserted [RULES] cuts off the two settings that follow it. Each is reported twice, as a
    // warning where it stands and as a problem because it is now missing: two warnings, two
    // problems and the summary, five lines.
    QTest::newRow("settings after [RULES]")
        << QStringList{"SSLessonTree.TabStops=", "[RULES]\nSSLessonTree.TabStops="} << none << none << none
        << 1
        << QStringList{"tallyboard.cfg:[SSLessonTree.TabStops=44,168,236,306]: warning: "
                       "SSLessonTree.TabStops comes "
                       "after [RULES]: ignored",
                       "tallyboard.cfg:[MinSecondsForToolComplete=60]: warning: MinSecondsForToolComplete "
                       "comes after "
                       "[RULES]: ignored",
                       "tallyboard.cfg: SSLessonTree.TabStops is missing",
                       "tallyboard.cfg: MinSecondsForToolComplete is missing"}
        << 2 << stopsAt(2, "SSLessonTree.TabStops");
    // The good value before [RULES] stands. The bad one after it is ignored without being judged,
    // so it is no problem.
    QTest::newRow("a setting again after [RULES]")
        << QStringList{"MinSecondsForToolComplete=60",
                       "MinSecondsForToolComplete=60\n[RULES]\nUnitFontSize=huge"}
        << none << none << none << 0
        << QStringList{"tallyboard.cfg:[UnitFontSize=huge]: warning: UnitFontSize comes after [RULES]: "
                       "ignored"}
        << 1 << Ok;
    // The tool starts without its toolbar file, so a missing one is only a warning, whereas a
    // missing picture is a problem.
    QTest::newRow("missing toolbar file") << QStringList{} << "toolbar.txt" << none << none << 0
                                          << QStringList{"tallyboard.cfg:[toolbar=toolbar.txt]: warning: "
                                                         "toolbar = \"toolbar.txt\" cannot be read"}
                                          << 1 << Ok;
    QTest::newRow("folder in place of the toolbar file")
        << QStringList{} << none << "toolbar.txt" << none << 0
        << QStringList{"tallyboard.cfg:[toolbar=toolbar.txt]: warning: toolbar = \"toolbar.txt\" cannot be "
                       "read"}
        << 1 << Ok;
    // The later problem in the file comes first in the tool's order.
    QTest::newRow("two problems")
        << QStringList{"UnitFontSize=10\n",
                       "",
                       "MinSecondsForToolComplete=60",
                       "MinSecondsForToolComplete=60\nUnitFontSize=huge",
                       "lblTallyboard.FontSize=18",
                       "lblTallyboard.FontSize=0"}
        << none << none << none << 1
        << QStringList{"tallyboard.cfg:[lblTallyboard.FontSize=0]: lblTallyboard.FontSize = \"0\" is not a "
                       "font size",
                       "tallyboard.cfg:[UnitFontSize=huge]: UnitFontSize = \"huge\" is not a font size"}
        << 0 << stopsAt(2, "UnitFontSize");
    // With no cfg to read there is one problem for the file itself and not one for each setting
    // that could not be found.
    QTest::newRow("no cfg") << QStringList{} << "tallyboard.cfg" << none << none << 1
                            << QStringList{"tallyboard.cfg: cannot be opened: "} << 0
                            << stopsAt(1, "tallyboard.cfg");
    QTest::newRow("folder in place of the cfg")
        << QStringList{} << none << "tallyboard.cfg" << none << 1
        << QStringList{"tallyboard.cfg: cannot be opened: "} << 0 << stopsAt(1, "tallyboard.cfg");
}

// Works on a copy, so the sample stays as it is for the other rows. The cfg is edited and written
// first, then files are removed or replaced, because some rows remove the cfg itself and writing
// it later would bring it back.
void TestSkinCheck::spoiltSkins()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, removed);
    QFETCH(QString, folder);
    QFETCH(QString, junk);
    QFETCH(int, status);
    QFETCH(QStringList, expected);
    QFETCH(int, warnings);
    QFETCH(QString, last);

    QTemporaryDir tools;
    QVERIFY(tools.isValid());
    const QString skin = tools.path() + QStringLiteral("/Tallyboard/");
    QVERIFY(copyFolder(SampleTools + QStringLiteral("/Tallyboard"), skin));

    const QString cfgPath = skin + QStringLiteral("tallyboard.cfg");
    QFile cfg(cfgPath);
    QVERIFY(cfg.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(cfg.readAll());
    cfg.close();
    // The edits are pairs, so an odd count is a mistake in the row, and the loop below would read
    // past the end of the list.
    QCOMPARE(edits.size() % 2, 0);
    for (qsizetype i = 0; i < edits.size(); i += 2) {
        // Each text has to occur exactly once in the cfg as the earlier edits left it. If the
        // sample changes and the text is gone or stands there twice, the row fails here and does
        // not go on to check a skin it did not mean.
        QVERIFY2(text.count(edits.at(i)) == 1, qPrintable(edits.at(i)));
        text.replace(edits.at(i), edits.at(i + 1));
    }
    QVERIFY(testing::writeFile(cfgPath, text.toUtf8()));
    // A file that a folder is to replace has to go as well, since mkpath cannot make a folder
    // where a file of that name stands.
    for (const QString& path : {removed, folder})
        if (!path.isEmpty())
            QVERIFY2(QFile::remove(skin + path), qPrintable(path));
    if (!folder.isEmpty())
        QVERIFY(QDir().mkpath(skin + folder));
    if (!junk.isEmpty())
        QVERIFY(testing::writeFile(skin + junk, "not a picture\n"));

    const Checked checked = check(tools.path());
    // The edited text is split with its blank lines kept, so that line n of the cfg is entry n - 1
    // of the list.
    const QStringList lines = withLineTexts(checked.lines, text.split(u'\n'), tools.path());
    const QString output = lines.join(u'\n');
    QVERIFY2(!lines.isEmpty(), "no output");
    QCOMPARE(lines.last(), last);
    QCOMPARE(checked.status, status);
    for (const QString& part : expected) {
        const bool found =
            std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(part); });
        QVERIFY2(found, qPrintable(part + QStringLiteral("\n  not in:\n") + output));
    }
    // Warnings are told from problems by this mark alone, so a change to its wording in the
    // checker has to be made here too.
    const auto warningLines = std::count_if(lines.begin(), lines.end(), [](const QString& line) {
        return line.contains(QLatin1String(": warning: "));
    });
    QVERIFY2(warningLines == warnings, qPrintable(output));
    // Every other line but the summary is a problem, and the summary counts them.
    const qsizetype problems = lines.size() - 1 - warningLines;
    // For the row "settings after [RULES]" there are five lines; less the summary and two warnings
    // that leaves 2, and the summary has to begin with "2 problem". The missing s lets the same
    // test fit one problem and several.
    if (status == 0)
        QVERIFY2(problems == 0, qPrintable(output));
    else
        QVERIFY2(last.startsWith(QString::number(problems) + QStringLiteral(" problem")), qPrintable(output));
}

// What the tool reads without a fault but draws wrong: each named with its line and setting, and
// the summary says the window will be wrong.
void TestSkinCheck::skinsThatDrawAWrongWindow_data()
{
    // In each pair the first text has to occur exactly once in the cfg, as in spoiltSkins.
    QTest::addColumn<QStringList>("edits");    // pairs of cfg text and its replacement; "UTF-16" re-encodes
    QTest::addColumn<QStringList>("pictures"); // "Gui/name.bmp WIDTHxHEIGHT", "old" after it for an old file
    QTest::addColumn<QString>("expected");     // a part of one output line
    QTest::addColumn<QString>("last");
    // The number of all output lines: 2 is one finding and the summary.
    QTest::addColumn<int>("lines"); // with the summary

    const QString wrong = QStringLiteral("The tool starts with this skin, but its window will be wrong: 1 warning says where");
    // A plain picture of another size leaves the sample's double-size one not twice it: said too.
    const QString wrongTwice =
        QStringLiteral("The tool starts with this skin, but its window will be wrong: 2 warnings say where");
    // The whole message for a colour in another notation, including the colour the tool makes of
    // it, so a row also pins down how such a value is read.
    const auto colour = [&](const char* name, const char* value, const char* drawn) {
        return QStringLiteral("%1 = \"%2\" is not written RGB(red, green, blue): the tool draws it as %3")
            .arg(QLatin1String(name), QLatin1String(value), QLatin1String(drawn));
    };
    QTest::newRow("colour as hex") << QStringList{"UnitForeRGB=RGB(40,56,64)", "UnitForeRGB=#FFFFFF"} << QStringList{}
                                   << colour("UnitForeRGB", "#FFFFFF", "RGB(0,0,0)") << wrong << 2;
    QTest::newRow("colour by name") << QStringList{"UnitForeRGB=RGB(40,56,64)", "UnitForeRGB=yellow"}
                                    << QStringList{} << colour("UnitForeRGB", "yellow", "RGB(0,0,0)") << wrong << 2;
    QTest::newRow("colour as HSL") << QStringList{"UnitForeRGB=RGB(40,56,64)", "UnitForeRGB=HSL(0,0,100)"}
                                   << QStringList{} << colour("UnitForeRGB", "HSL(0,0,100)", "RGB(0,0,100)") << wrong << 2;
    // The drawn colour is what remains when four characters at the front and one at the end are
    // dropped, as if they were "RGB(" and ")": of "150,220,255" that leaves "220,25", and the
    // third part counts as 0.
    QTest::newRow("colour as three numbers")
        << QStringList{"UnitForeRGB=RGB(40,56,64)", "UnitForeRGB=150,220,255"} << QStringList{}
        << colour("UnitForeRGB", "150,220,255", "RGB(220,25,0)") << wrong << 2;
    QTest::newRow("hover back colour as hex")
        << QStringList{"HiLiteBackRGB=RGB(250,236,205)", "HiLiteBackRGB=#00DCFF"} << QStringList{}
        << "HiLiteBackRGB = \"#00DCFF\" is taken as none, no back colour of its own" << wrong << 2;
    // This notation stops the tool, so the summary is stopsAt's and not the warning one. The
    // finding also shows the value as it should be written.
    QTest::newRow("spaces in place of commas")
        << QStringList{"SelectedBackRGB=RGB(49,104,110)", "SelectedBackRGB=RGB(215 215 215)"} << QStringList{}
        << "the three numbers are separated by commas, as in RGB(215, 215, 215)" << stopsAt(1, "SelectedBackRGB") << 2;
    QTest::newRow("background larger than the window")
        << QStringList{} << QStringList{"Gui/tallyboard_back.bmp 800x600"}
        << "the picture is 800 x 600 pixels, and the window is 640 x 480: the window cuts it off" << wrongTwice << 3;
    QTest::newRow("background smaller than the window")
        << QStringList{} << QStringList{"Gui/tallyboard_back.bmp 320x200"}
        << "and the window is 640 x 480: the window shows its own grey or white beside it" << wrongTwice << 3;
    QTest::newRow("tree picture smaller than its tree")
        << QStringList{} << QStringList{"Gui/unit_panel.bmp 100x100"}
        << "the picture is 100 x 100 pixels, and the unit tree is 200 x 350" << wrongTwice << 3;
    // The plain picture is 380 x 350, so its double would have to be 760 x 700.
    QTest::newRow("double-size picture not twice the plain one")
        << QStringList{} << QStringList{"Gui/lesson_panel@2x.bmp 380x350"}
        << "lesson_panel@2x.bmp is 380 x 350 pixels, not twice the plain picture's 380 x 350" << wrong << 2;
    // 400 x 700 is exactly twice the plain 200 x 350, so the size is right and the age is the only
    // thing left to warn about.
    QTest::newRow("double-size picture older than the plain one")
        << QStringList{} << QStringList{"Gui/unit_panel@2x.bmp 400x700 old"}
        << "unit_panel@2x.bmp is older than the plain picture" << wrong << 2;
    QTest::newRow("tab stop past the lesson tree")
        << QStringList{"SSLessonTree.TabStops=44,168,236,306", "SSLessonTree.TabStops=44,168,236,400"}
        << QStringList{} << "the tab stop at 400 lies past the lesson tree's width of 380" << wrong << 2;
    QTest::newRow("no tab stops") << QStringList{"SSLessonTree.TabStops=44,168,236,306", "SSLessonTree.TabStops="}
                                  << QStringList{} << "SSLessonTree.TabStops is empty" << wrong << 2;
    // The tree is 380 wide, so moved to 300 it ends at 680, past the window's 640. Its lower edge,
    // 90 + 350 = 440, is still inside 480.
    QTest::newRow("tree partly outside the window")
        << QStringList{"SSLessonTree.Left=240", "SSLessonTree.Left=300"} << QStringList{}
        << "SSLessonTree lies from (300, 90) to (680, 440), partly outside the 640 x 480 window" << wrong << 2;
    // The expected text breaks off after "to" because the label's far corner depends on the size
    // of its text, which differs with the fonts installed.
    QTest::newRow("label partly outside the window")
        << QStringList{"lblTallyboard.Left=20", "lblTallyboard.Left=600"} << QStringList{}
        << "lblTallyboard lies from (600, 7) to" << wrong << 2;
    // The cfg knows no comments at the end of a line: all that follows the "=" belongs to the
    // caption and would be shown on the button.
    QTest::newRow("comment after a caption") << QStringList{"ExitMenu=Exit", "ExitMenu=Exit # the button"}
                                             << QStringList{} << "\"# the button\" is part of the caption" << wrong << 2;
    QTest::newRow("saved as UTF-16") << QStringList{"UTF-16"} << QStringList{}
                                     << "tallyboard.cfg: is saved as UTF-16" << stopsAt(1, "tallyboard.cfg") << 2;
}

// Like spoiltSkins, but with pictures of chosen size and age. The output is compared without
// withLineTexts, so the expected texts have to leave out line numbers and the temporary folder's
// name.
void TestSkinCheck::skinsThatDrawAWrongWindow()
{
    QFETCH(QStringList, edits);
    QFETCH(QStringList, pictures);
    QFETCH(QString, expected);
    QFETCH(QString, last);
    QFETCH(int, lines);

    QTemporaryDir tools;
    const QString skin = tools.path() + QStringLiteral("/Tallyboard/");
    QVERIFY(copyFolder(SampleTools + QStringLiteral("/Tallyboard"), skin));
    const QString cfgPath = skin + QStringLiteral("tallyboard.cfg");
    QFile cfg(cfgPath);
    QVERIFY(cfg.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(cfg.readAll());
    cfg.close();
    QByteArray bytes;
    // This word stands alone in place of the pairs and changes the encoding of the whole file, not
    // its text.
    if (edits == QStringList{QStringLiteral("UTF-16")}) {
        // FF FE is the byte order mark of little-endian UTF-16. Each unit of the text takes two
        // bytes, hence size() * 2.
        bytes = QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    } else {
        for (qsizetype i = 0; i < edits.size(); i += 2) {
            QVERIFY2(text.count(edits.at(i)) == 1, qPrintable(edits.at(i)));
            text.replace(edits.at(i), edits.at(i + 1));
        }
        bytes = text.toUtf8();
    }
    QVERIFY(testing::writeFile(cfgPath, bytes));
    for (const QString& picture : pictures) {
        const QStringList parts = picture.split(u' ');
        const QStringList size = parts.at(1).split(u'x');
        QImage image(size.at(0).toInt(), size.at(1).toInt(), QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(testing::writeBitmap(skin + parts.at(0), image));
        if (parts.size() > 2) {
            QFile old(skin + parts.at(0));
            // setFileTime needs an open file, and ReadWrite opens it without emptying it. The time
            // is set after the picture is written, since writing makes the file new again.
            QVERIFY(old.open(QIODevice::ReadWrite));
            QVERIFY(old.setFileTime(QDateTime::currentDateTime().addDays(-30), QFileDevice::FileModificationTime));
        }
    }

    const Checked checked = check(tools.path());
    const QString output = checked.lines.join(u'\n');
    QVERIFY2(!checked.lines.isEmpty(), "no output");
    QCOMPARE(checked.lines.last(), last);
    // Exactly one line may hold the expected text: none means the fault went unseen, two that it
    // was reported twice.
    QVERIFY2(checked.lines.filter(expected).size() == 1, qPrintable(expected + QStringLiteral("\n  not once in:\n") + output));
    // Each thing is said once: a file of the wrong encoding in one line, not a line for each of its own.
    QVERIFY2(checked.lines.size() == lines, qPrintable(output));
}

// The dark skin has to be as clean as the light one: comparing the whole list with the one line Ok
// rules out warnings too.
void TestSkinCheck::theDarkSampleSkinPassesWithoutAWarning()
{
    const Checked checked = check(QStringLiteral(DARK_SAMPLE_TOOLS_DIR));
    QCOMPARE(checked.status, 0);
    QCOMPARE(checked.lines, QStringList{Ok});
}

namespace {

// WCAG 2.1's relative luminance and contrast ratio.
double luminance(const QColor& colour)
{
    // Turns a colour component from 0 to 255 into linear light from 0 to 1. The components are
    // gamma-coded, so weighting them as they are would give a wrong brightness.
    const auto linear = [](int component) {
        const double c = component / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The three weights add up to 1, so black gives 0 and white 1.
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

// The lighter colour goes above the line, so the order of the arguments does not matter. Equal
// colours give 1, black and white (1 + 0.05) / (0 + 0.05) = 21.
double contrast(const QColor& one, const QColor& other)
{
    const double first = luminance(one);
    const double second = luminance(other);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The lowest contrast of a text colour against every pixel of the picture's area it stands on.
double lowestContrast(const QColor& text, const QImage& picture, const QRect& area)
{
    // 21 is the highest ratio there is, so the first pixel measured can only keep or lower it. An
    // area wholly outside the picture has no pixels and returns 21.
    double lowest = 21;
    // Clipping keeps pixelColor within the picture when a label reaches past its edge. QRect's
    // bottom() and right() are the last row and column inside, hence the <= in the loops.
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            lowest = std::min(lowest, contrast(text, picture.pixelColor(x, y)));
    return lowest;
}

} // namespace

// Every text of the dark skin, on the pictures' pixels it can stand on, at 4.5 or more: the nodes'
// colours on their tree's picture, the chosen and highlighted nodes' on their own back colours, the
// labels on the background under them, the exit caption on its backdrop.
void TestSkinCheck::theDarkSampleSkinsTextsReadOnTheirBackgrounds()
{
    const QString skin = QStringLiteral(DARK_SAMPLE_TOOLS_DIR "/Tallyboard/");
    TextFile file;
    QVERIFY(file.open(skin + QStringLiteral("tallyboard.cfg")));
    SettingsTable settings;
    readSettings(file, settings);
    SkinLook look;
    readSkinLook(settings, look);
    const QImage back(skin + QStringLiteral("Gui/") + look.backGround);
    const QImage units(skin + QStringLiteral("Gui/") + look.unitBmp);
    const QImage lessons(skin + QStringLiteral("Gui/") + look.lessonBmp);
    // A picture that was not loaded has an empty area and would come out at 21, so its texts would
    // pass without being measured.
    QVERIFY(!back.isNull() && !units.isNull() && !lessons.isNull());

    // A text with the place it stands on: a picture and the area to measure in it, or, if on is
    // null, the single colour plainBack. The pointers refer to the pictures loaded above, which
    // have to outlive the list.
    struct Text {
        QString what;
        QColor colour;
        const QImage* on;
        QRect area;
        QColor plainBack; // instead of a picture
    };
    // A node can stand anywhere in its tree, so its colour is measured against the tree's whole
    // picture. The exit caption has a fixed place, so its area is given in numbers.
    std::vector<Text> texts{
        {"units", colorFromValue(look.unit.foreRGB), &units, units.rect(), {}},
        {"entered units", colorFromValue(look.enteredForeRGB), &units, units.rect(), {}},
        {"lessons", colorFromValue(look.lesson.foreRGB), &lessons, lessons.rect(), {}},
        {"tools", colorFromValue(look.tool.foreRGB), &lessons, lessons.rect(), {}},
        {"entered lessons and tools", colorFromValue(look.enteredForeRGB), &lessons, lessons.rect(), {}},
        {"the chosen unit", colorFromValue(look.selectedForeRGB), nullptr, {}, colorFromValue(look.selectedBackRGB)},
        {"the highlighted node", colorFromValue(look.hiLiteForeRGB), nullptr, {}, colorFromValue(look.hiLiteBackRGB)},
        {"the exit caption", colorFromValue(look.exitForeRGB), &back, QRect(271, 455, 96, 18), {}},
    };
    // The label's area comes from its own font and caption, so only the background under the text
    // counts. Font, size, weight, colour and position have to be set for each label; the caption
    // alone may be absent.
    for (const auto& [name, label] : look.labels) {
        QFont font(*label.font, *label.points);
        font.setBold(*label.bold);
        const QString caption = label.caption.value_or(QStringLiteral("Learner7"));
        const QFontMetrics metrics(font);
        texts.push_back({name, colorFromValue(*label.colour), &back,
                         QRect(*label.left, *label.top, metrics.horizontalAdvance(caption), metrics.height()), {}});
    }
    for (const Text& text : texts) {
        const double lowest = text.on ? lowestContrast(text.colour, *text.on, text.area)
                                      : contrast(text.colour, text.plainBack);
        // 4.5 is WCAG's minimum for text of normal size at level AA. It is asked of the large
        // labels too, and a failure names the text and the ratio it reached.
        QVERIFY2(lowest >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(text.what).arg(lowest)));
    }
}

// Not the guiless main: QFont and QFontMetrics, used to measure the labels, need a GUI application
// object.
QTEST_MAIN(TestSkinCheck)
#include "tst_skincheck.moc"
