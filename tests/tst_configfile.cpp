/*
 * Follows a skin configuration from the bytes on disk to the finished look. TextFile cuts the
 * bytes into lines and decodes them, readSettings collects name and value pairs in a
 * SettingsTable, the table's typed lookups convert the text, and readSkinLook fills a SkinLook
 * from it. The tests take these stages one by one, mostly through paired slots in which the _data
 * slot supplies the rows. Failures are compared by the number errorOf gives back, where 0 stands
 * for a call that did not throw. The files lie in one temporary folder that all tests share, and
 * fileWith reuses a single name there, so a test must be done with one content before it asks for
 * the next.
 */
#include "config/ConfigFile.h"
#include "config/SkinSettings.h"
#include "config/TextFile.h"
#include "ErrorOf.h"
#include "TestFiles.h"
#include "platform/ColorValue.h"

#include <tallyboard/AutomationError.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace tallyboard;
using namespace tallyboard::testing;
using tallyboard::testing::writeFile;

namespace {

// An empty line comes back as an optional that holds an empty string, so it does not end the loop:
// "a\n\nb" gives three entries. Only a missing value ends it. An error thrown by readLine passes
// through to the caller and the lines gathered so far are lost.
QStringList readAllLines(TextFile& file)
{
    QStringList lines;
    while (const auto line = file.readLine())
        lines.append(*line);
    return lines;
}

// The table as "name=text" entries, in its own order.
QStringList entriesOf(const SettingsTable& table)
{
    QStringList entries;
    for (const QString& name : table.names())
        entries.append(name + u'=' + table.text(name));
    return entries;
}

// A regular file whose reads fail with an I/O error: the process's own memory at address 0.
constexpr auto UnreadableFile = "/proc/self/mem";

// A value of each setting's kind that the tool takes.
SettingsTable everySetting()
{
    // Walks skinSettings(), so a setting added there is in this table without a change here. The
    // value depends on the setting's kind alone, which means that settings of one kind all hold
    // the same text.
    SettingsTable table;
    for (const SkinSetting& setting : skinSettings()) {
        QString value = QStringLiteral("text");
        switch (setting.kind) {
        case SkinValue::Integer: value = QStringLiteral("10"); break;
        // Font sizes get 9 where plain integers get 10, so a look that took a size from the wrong
        // kind of setting shows up in the comparisons.
        case SkinValue::LabelFontSize:
        case SkinValue::TreeFontSize: value = QStringLiteral("9"); break;
        case SkinValue::Flag: value = QStringLiteral("True"); break;
        // The three colour kinds hold different colours, so a hover colour swapped with its
        // partner or with a plain colour gives another number.
        case SkinValue::Colour: value = QStringLiteral("RGB(1, 2, 3)"); break;
        case SkinValue::HoverForeColour: value = QStringLiteral("RGB(4, 5, 6)"); break;
        case SkinValue::HoverBackColour: value = QStringLiteral("RGB(7, 8, 9)"); break;
        case SkinValue::TabStops: value = QStringLiteral("40, 190"); break;
        case SkinValue::PictureName: value = QStringLiteral("picture.bmp"); break;
        case SkinValue::TextFileName: value = QStringLiteral("toolbar.txt"); break;
        // Keeps the "text" that value starts with. The switch has no default branch, so a kind
        // added later would also end up with "text" until it gets a case of its own.
        case SkinValue::Text: break;
        }
        table.set(setting.name, value);
    }
    return table;
}

// Copies the full table except for one entry. The comparison here is exact, unlike the table's own
// lookups, so a name in another letter case or with a typing error leaves nothing out.
SettingsTable without(const QString& name)
{
    const SettingsTable all = everySetting();
    SettingsTable table;
    for (const QString& each : all.names())
        if (each != name)
            table.set(each, all.text(each));
    return table;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and runs a slot once for each row
// of the _data slot that bears its name. The temporary folder lives as long as the test object, so
// files written by one test are still there for later ones.
class TestConfigFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Gives a path only; nothing is created. A name that ends in a slash keeps it, which the
    // folder in refusedNameFailsToOpen relies on.
    QString pathOf(const QString& name) const { return m_dir.filePath(name); }

    // Writes to the same path on each call, so the new bytes take the place of those from the call
    // before.
    QString fileWith(const QByteArray& bytes)
    {
        const QString path = pathOf(QStringLiteral("file.cfg"));
        // QVERIFY cannot be used here: on failure it returns without a value, and this function
        // returns a string. qFatal ends the whole run instead.
        if (!writeFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // Qt Test calls this slot before the others and runs none of them if it fails, so the other
    // tests can count on the folder.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void theLookHoldsEverySetting()
    {
        SkinLook look;
        readSkinLook(everySetting(), look);
        // The unit font size is 9, from a font size kind, while the tree height and the minimum
        // seconds below are 10, from the plain integer kind.
        QCOMPARE(look.unit.fontSize, qint16(9));
        QVERIFY(look.tool.bold);
        QCOMPARE(look.enteredForeRGB, rgbValue(1, 2, 3));
        QCOMPARE(look.hiLiteBackRGB, rgbValue(7, 8, 9));
        QCOMPARE(look.unitBmp, QStringLiteral("picture.bmp"));
        QCOMPARE(*look.lessonTree.height, qint16(10));
        QCOMPARE(look.labels.size(), std::size_t(skinLabelNames().size()));
        // The equality works both ways: each label but lblUserName must have a caption, and
        // lblUserName must have none.
        for (const auto& [name, label] : look.labels)
            QVERIFY2(label.complete && label.caption.has_value() == (name != QLatin1String("lblUserName")),
                     qPrintable(name));
        QCOMPARE(look.lessonTabStops, std::optional<QString>(QStringLiteral("40, 190")));
        QCOMPARE(look.minSecondsForToolComplete, qint16(10));
    }

    // A setting that fails ends the reading there: what was read before it stays, nothing after.
    void theLookKeepsWhatWasReadBeforeAFailure()
    {
        SkinLook look;
        QCOMPARE(errorOf([&] { readSkinLook(without(QStringLiteral("lblDate.FontSize")), look); }),
                 qint32(AutomationError::InvalidArgument));
        // The checks on lblDate depend on the order in which its settings are read: left, top,
        // font and bold come before the size and are there, while the colour comes after it and is
        // not. The label counts as complete only once it has been read to its end.
        const LabelLook& date = look.labels.at(QStringLiteral("lblDate"));
        QVERIFY(date.left && date.top && date.font && date.bold);
        QVERIFY(!date.points && !date.colour && !date.complete);
        // These two labels show the order between labels: lblUserName was finished before lblDate
        // failed, and lblTotal, which comes later, did not even get an entry.
        QVERIFY(look.labels.at(QStringLiteral("lblUserName")).complete);
        QVERIFY(!look.labels.count(QStringLiteral("lblTotal")));
        QVERIFY(!look.lessonTabStops);
        // The table holds 10 for this setting, so 0 shows that the field still has its starting
        // value.
        QCOMPARE(look.minSecondsForToolComplete, qint16(0));

        // Here the setting is present and is a valid number, but a size of 0 is refused with the
        // same error as a missing one, and points stays unset rather than holding 0.
        SettingsTable tooSmall = everySetting();
        tooSmall.set(QStringLiteral("lblVellin.FontSize"), QStringLiteral("0"));
        SkinLook small;
        QCOMPARE(errorOf([&] { readSkinLook(tooSmall, small); }), qint32(AutomationError::InvalidArgument));
        QVERIFY(!small.labels.at(QStringLiteral("lblVellin")).points);
    }

    // The hover colours fall back to the built-in ones instead of failing.
    void hoverColours_data()
    {
        QTest::addColumn<QString>("fore");
        QTest::addColumn<QString>("back"); // empty: the setting is left out
        QTest::addColumn<qint32>("expectedFore");
        QTest::addColumn<qint32>("expectedBack");
        QTest::newRow("both given") << "RGB(4,5,6)" << "RGB(7,8,9)" << rgbValue(4, 5, 6) << rgbValue(7, 8, 9);
        // A background that is not written as RGB means no background colour and is not an error,
        // so the foreground that was read stays.
        QTest::newRow("back without RGB: none") << "RGB(4,5,6)" << "none" << rgbValue(4, 5, 6) << NoColor;
        // The two colours stand or fall together: the background is valid here, yet a bad
        // foreground puts both back to the built-in pair.
        QTest::newRow("fore not a colour") << "red" << "RGB(7,8,9)" << DefaultHiLiteForeRGB << DefaultHiLiteBackRGB;
        // 70000 does not fit a colour component, so reading it fails although the text has the RGB
        // form. The foreground, good by itself, goes back to the built-in one too.
        QTest::newRow("back a bad colour") << "RGB(4,5,6)" << "RGB(70000,0,0)" << DefaultHiLiteForeRGB << DefaultHiLiteBackRGB;
        // Leaving the background out differs from giving a bad one: the foreground becomes the
        // built-in one, but the background becomes NoColor and not the built-in background.
        QTest::newRow("back left out") << "RGB(4,5,6)" << "" << DefaultHiLiteForeRGB << NoColor;
    }

    void hoverColours()
    {
        QFETCH(QString, fore);
        QFETCH(QString, back);
        QFETCH(qint32, expectedFore);
        QFETCH(qint32, expectedBack);
        // An empty cell in the row stands for a setting that is absent, not for one with an empty
        // value, so the table is built without that name.
        SettingsTable table = back.isEmpty() ? without(QStringLiteral("HiLiteBackRGB")) : everySetting();
        table.set(QStringLiteral("HiLiteForeRGB"), fore);
        if (!back.isEmpty())
            table.set(QStringLiteral("HiLiteBackRGB"), back);
        SkinLook look;
        readSkinLook(table, look);
        QCOMPARE(look.hiLiteForeRGB, expectedFore);
        QCOMPARE(look.hiLiteBackRGB, expectedBack);
    }

    void readsLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("lone CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd") << QStringList{"a", "b", "c", "d"};
        // Only CR followed by LF is a pair. Here LF ends "a", and the CR after it ends an empty
        // line of its own.
        QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        // The first CR ends "a" because no LF follows it; the second one and the LF together end
        // the empty line.
        QTest::newRow("CR CR LF is two ends") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
        QTest::newRow("final line without end") << QByteArray("a\nb") << QStringList{"a", "b"};
        QTest::newRow("one line") << QByteArray("a\n") << QStringList{"a"};
        QTest::newRow("empty line between") << QByteArray("a\n\nb") << QStringList{"a", "", "b"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        // A single line end makes one empty line, whereas the empty file above has no line at all.
        QTest::newRow("only LF") << QByteArray("\n") << QStringList{""};
        QTest::newRow("only CR LF") << QByteArray("\r\n") << QStringList{""};
        QTest::newRow("spaces kept") << QByteArray(" a \t\n") << QStringList{" a \t"};

        // One byte short of 64 KiB, so the CR added in the next rows is byte 65536 and an LF after
        // it is the first byte of the next 64 KiB. A reader that takes the file in pieces of that
        // size must remember the CR from one piece to the next, or the pair would count as two
        // line ends.
        const QByteArray chunk(64 * 1024 - 1, 'x');
        QTest::newRow("CR LF across 64 KiB")
            << chunk + "\r\ny" << QStringList{QString(chunk.size(), u'x'), "y"};
        QTest::newRow("lone CR at 64 KiB") << chunk + "\ry" << QStringList{QString(chunk.size(), u'x'), "y"};
        // The file ends exactly at 64 KiB with the CR, so there is no next byte to look at, and no
        // empty line may follow.
        QTest::newRow("CR ends 64 KiB file") << chunk + "\r" << QStringList{QString(chunk.size(), u'x')};

        // A line is taken as UTF-8 if its bytes are valid as such and as Windows-1252 otherwise. A
        // lone E9 is not valid UTF-8, so it becomes U+00E9 by the second way.
        QTest::newRow("Windows-1252 e acute") << QByteArray("caf\xE9") << QStringList{u"caf\u00E9"_qs};
        QTest::newRow("Windows-1252 quotes")
            << QByteArray("\x93quoted\x94 it\x92s") << QStringList{u"\u201Cquoted\u201D it\u2019s"_qs};
        QTest::newRow("Windows-1252 euro and dash")
            << QByteArray("\x80\x96\x9F") << QStringList{u"\u20AC\u2013\u0178"_qs};
        // Windows-1252 gives these five bytes no character. They become the control characters of
        // the same number instead of being dropped or replaced.
        QTest::newRow("Windows-1252 undefined bytes")
            << QByteArray("\x81\x8D\x8F\x90\x9D") << QStringList{u"\u0081\u008D\u008F\u0090\u009D"_qs};
        QTest::newRow("Windows-1252 high Latin-1")
            << QByteArray("\xA0\xFF") << QStringList{u"\u00A0\u00FF"_qs};
        QTest::newRow("UTF-8 e acute is one character")
            << QByteArray("caf\xC3\xA9") << QStringList{u"caf\u00E9"_qs};
        QTest::newRow("UTF-8 euro") << QByteArray("\xE2\x82\xAC") << QStringList{u"\u20AC"_qs};
        // Both lines give the same letter by different ways: C3 A9 is valid UTF-8, while E9 is not
        // and falls back. The choice for one line does not carry over to the next.
        QTest::newRow("decided per line")
            << QByteArray("\xC3\xA9\n\xE9") << QStringList{u"\u00E9"_qs, u"\u00E9"_qs};
        // C3 A9 alone would be one letter, but the E9 after it makes the line invalid as UTF-8, so
        // the three bytes become three characters.
        QTest::newRow("one bad byte makes the whole line Windows-1252")
            << QByteArray("\xC3\xA9\xE9") << QStringList{u"\u00C3\u00A9\u00E9"_qs};
        QTest::newRow("cut-off UTF-8 sequence") << QByteArray("a\xC3") << QStringList{u"a\u00C3"_qs};
    }
    void readsLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        TextFile file;
        QVERIFY2(file.open(fileWith(bytes)), qPrintable(file.errorString()));
        QCOMPARE(readAllLines(file), lines);
        // Asking again after the end gives no line again; it neither throws nor starts over.
        QVERIFY(!file.readLine().has_value());
    }

    // A line up to the limit is read whole, across chunks; one past it ends the reading, and a file
    // past its limit does not open.
    void readsLinesUpToTheLimit()
    {
        const qsizetype size = TextFile::MaxLineBytes;
        QByteArray bytes(size, 'a');
        // This byte makes the long line invalid as UTF-8, so it is decoded with one character per
        // byte. That is why the length in characters can be compared with the length in bytes
        // below.
        bytes[size / 2] = '\xE9';
        // The line end does not count towards the limit: the first line has exactly the allowed
        // number of bytes before its CR LF. The third line is one byte too long, and "never"
        // stands after it.
        bytes += "\r\nend\n" + QByteArray(size + 1, 'b') + "\nnever";
        TextFile file;
        QVERIFY(file.open(fileWith(bytes)));
        const auto first = file.readLine();
        QVERIFY(first.has_value());
        QCOMPARE(first->size(), size);
        QCOMPARE(first->at(size / 2), QChar(0xE9));
        QCOMPARE(file.readLine(), std::optional<QString>(QStringLiteral("end")));
        try {
            file.readLine();
            QFAIL("a line past the limit was read");
        } catch (const AutomationError& error) {
            QCOMPARE(error.number(), int(AutomationError::InputPastEndOfFile));
            // The line number in the message counts from 1 and includes the lines read before: the
            // long one, "end", and then the failing third.
            QVERIFY2(error.description().startsWith(QStringLiteral("Line 3 of ")),
                     qPrintable(error.description()));
        }

        // The file holds nothing but line ends, so its lines are empty and only the limit on the
        // file's size can refuse it. The message must give the actual size.
        const QString large = fileWith(QByteArray(TextFile::MaxFileBytes + 1, '\n'));
        QVERIFY(!file.open(large));
        QVERIFY2(file.errorString().contains(QString::number(TextFile::MaxFileBytes + 1)),
                 qPrintable(file.errorString()));
        // A file of exactly the limit still opens; the refusal starts one byte above it.
        QVERIFY(file.open(fileWith(QByteArray(TextFile::MaxFileBytes, '\n'))));
    }

    // A file that another writer makes longer while it is read stops at the limit as one that was
    // long when it opened does: lines are appended ahead of the reader until it throws.
    void aFileThatGrowsWhileReadStopsAtTheLimit()
    {
        const QString path = fileWith(QByteArray("first=line\n"));
        TextFile file;
        QVERIFY(file.open(path));
        // A second handle on the same path, so the file grows without the reader being told.
        QFile writer(path);
        QVERIFY(writer.open(QIODevice::Append));
        const QByteArray block = QByteArray(1000, 'x') + '\n';
        qint64 appended = 0;
        try {
            while (file.readLine()) {
                // Two lines are added for each line read, so the reader cannot catch up: after 10
                // reads, 20 lines of 1001 bytes have been added.
                QVERIFY(writer.write(block.repeated(2)) == 2 * block.size());
                // QFile buffers its writes. Without the flush the reader could meet the end of the
                // file before the new lines reach it.
                QVERIFY(writer.flush());
                appended += 2 * block.size();
                // Stops the loop when the limit has no effect, since the test would otherwise go
                // on writing for ever.
                if (appended > 4 * TextFile::MaxFileBytes)
                    QFAIL("the reader went on past four times its limit");
            }
            QFAIL("the reader came to the end of a file that kept growing");
        } catch (const AutomationError& error) {
            QCOMPARE(error.number(), int(AutomationError::InputPastEndOfFile));
            QVERIFY2(error.description().contains(QLatin1String("grew past")), qPrintable(error.description()));
        }
        // The file grows by two blocks for each one read, so by the time the reader has gone
        // through its limit, about twice that much has been added. More would mean that it stopped
        // too late.
        QVERIFY(appended <= 2 * TextFile::MaxFileBytes);
    }

    void openFails_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing file") << "missing.cfg";
        QTest::newRow("missing folder") << "nowhere/skin.cfg";
        QTest::newRow("folder in place") << "folder.cfg";
        QTest::newRow("under a regular file") << "regular.cfg/skin.cfg";
        QTest::newRow("empty path") << "";
    }
    void openFails()
    {
        QFETCH(QString, name);
        // mkpath also succeeds when the folder is already there, so this can run again for each
        // row.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.cfg")));
        QVERIFY(writeFile(pathOf(QStringLiteral("regular.cfg")), "[CONFIG]\nA=1\n"));
        // The empty name must stay an empty path. Through pathOf it would become the temporary
        // folder itself, which is the case of another row.
        const QString path = name.isEmpty() ? QString() : pathOf(name);

        TextFile file;
        QVERIFY(!file.open(path));
        QVERIFY(!file.isOpen());
        QVERIFY(!file.errorString().isEmpty());
        QVERIFY2(file.errorString().contains(path), qPrintable(file.errorString()));
        // Reading without an open file gives no line and does not throw, so a caller has to look
        // at the result of open to tell a failed open from an empty file.
        QCOMPARE(file.readLine(), std::nullopt);
    }

    void openStartsOverAndCloseEnds()
    {
        const QString first = pathOf(QStringLiteral("first.cfg"));
        const QString second = pathOf(QStringLiteral("second.cfg"));
        QVERIFY(writeFile(first, "one\r"));
        QVERIFY(writeFile(second, "\ntwo\n"));
        TextFile file;
        QVERIFY(file.open(first));
        QCOMPARE(file.readLine(), std::optional<QString>(QStringLiteral("one")));
        // The CR that ended the first file does not swallow the second file's LF.
        QVERIFY(file.open(second));
        QCOMPARE(readAllLines(file), (QStringList{"", "two"}));
        QVERIFY(file.open(second));
        // The file is closed with both of its lines unread, so the missing line below comes from
        // the closing and not from the end of the file.
        file.close();
        QVERIFY(!file.isOpen());
        QCOMPARE(file.readLine(), std::nullopt);
    }

    void readErrorThrows62()
    {
        TextFile file;
        // Opening this file succeeds where it exists, and the failure shows only at the first
        // read. On a system without it there is nothing to test, so the test is skipped.
        if (!file.open(QString::fromLatin1(UnreadableFile)))
            QSKIP("this system has no unreadable regular file to try");
        QString description;
        QCOMPARE(errorOf([&] { file.readLine(); }, &description), 62);
        QVERIFY2(description.contains(QLatin1String(UnreadableFile)), qPrintable(description));

        // The table already has an entry when the reading fails, which shows that the failure
        // neither clears nor changes what was there.
        SettingsTable table;
        table.set(QStringLiteral("Kept"), QStringLiteral("1"));
        QVERIFY(file.open(QString::fromLatin1(UnreadableFile)));
        QCOMPARE(errorOf([&] { readSettings(file, table); }), 62);
        QCOMPARE(entriesOf(table), QStringList{"Kept=1"});
    }

    void cleansConfigLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("spaces at both ends") << "  a b  "
                                             << "a b";
        QTest::newRow("tabs at both ends") << "\ta\t"
                                           << "a";
        QTest::newRow("tab inside becomes space") << "a\tb"
                                                  << "a b";
        QTest::newRow("tabs and spaces only") << " \t \t"
                                              << "";
        QTest::newRow("empty") << ""
                               << "";
        // Only spaces and tabs are cleaned. QString::trimmed would also take away the no-break
        // space and the vertical tab of the next row.
        QTest::newRow("no-break space kept") << u"\u00A0a\u00A0"_qs << u"\u00A0a\u00A0"_qs;
        QTest::newRow("vertical tab kept") << "\va"
                                           << "\va";
    }
    void cleansConfigLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, cleaned);
        // Changes the string in place, so line itself is compared afterwards.
        cleanConfigLine(line);
        QCOMPARE(line, cleaned);
    }

    void readsSettings_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("no [CONFIG]") << QByteArray("A=1\nB=2\n") << QStringList{};
        // [RULES] ends the reading even when no [CONFIG] has been seen, so the section after it is
        // not found.
        QTest::newRow("[RULES] before [CONFIG]") << QByteArray("[RULES]\n[CONFIG]\nA=1\n") << QStringList{};
        QTest::newRow("before [CONFIG] skipped") << QByteArray("A=1\n[CONFIG]\nB=2\n") << QStringList{"B=2"};
        QTest::newRow("lower case header") << QByteArray("[config]\nA=1\n") << QStringList{"A=1"};
        QTest::newRow("header with blanks around") << QByteArray("  [Config]\t\nA=1\n") << QStringList{"A=1"};
        // A header must be the whole line once the blanks at its ends are gone. With more text it
        // is an ordinary line, the section does not start and A is not stored.
        QTest::newRow("header with more text") << QByteArray("[CONFIG] extra\nA=1\n") << QStringList{};
        QTest::newRow("header with inner spaces") << QByteArray("[ CONFIG ]\nA=1\n") << QStringList{};
        QTest::newRow("commented header") << QByteArray("#[CONFIG]\nA=1\n") << QStringList{};
        QTest::newRow("repeated header")
            << QByteArray("[CONFIG]\nA=1\n[CONFIG]\nB=2\n") << QStringList{"A=1", "B=2"};
        // [RULES] ends the reading for good: a second [CONFIG] after it does not take it up again.
        QTest::newRow("[RULES] ends reading")
            << QByteArray("[CONFIG]\nA=1\n[RULES]\nB=2\n[CONFIG]\nC=3\n") << QStringList{"A=1"};
        QTest::newRow("lower case [rules]")
            << QByteArray("[CONFIG]\nA=1\n [rules] \nB=2\n") << QStringList{"A=1"};
        // A header of another name is just a line without "=", so it is passed over and B still
        // counts as part of [CONFIG].
        QTest::newRow("other header keeps the section")
            << QByteArray("[CONFIG]\nA=1\n[OTHER]\nB=2\n") << QStringList{"A=1", "B=2"};
        QTest::newRow("spaces around =")
            << QByteArray("[CONFIG]\nUnitFontSize = 10\n") << QStringList{"UnitFontSize=10"};
        QTest::newRow("tabs around =")
            << QByteArray("[CONFIG]\nUnitFontSize\t=\t10\t\n") << QStringList{"UnitFontSize=10"};
        QTest::newRow("tab inside value")
            << QByteArray("[CONFIG]\nCaption=Study\tTime\n") << QStringList{"Caption=Study Time"};
        QTest::newRow("inner spaces kept")
            << QByteArray("[CONFIG]\nCaption = Study  Time \n") << QStringList{"Caption=Study  Time"};
        // Only the first "=" separates, so the name is "Caption" and the value "a=b".
        QTest::newRow("split at the first =")
            << QByteArray("[CONFIG]\nCaption=a=b\n") << QStringList{"Caption=a=b"};
        // "#" starts a comment only as the first character of the cleaned line; inside a value it
        // is kept.
        QTest::newRow("# inside a value")
            << QByteArray("[CONFIG]\nCaption=#1\n") << QStringList{"Caption=#1"};
        QTest::newRow("indented comment") << QByteArray("[CONFIG]\n  # x=1\n\t#y=2\n") << QStringList{};
        QTest::newRow("line without =") << QByteArray("[CONFIG]\njust text\nA=1\n") << QStringList{"A=1"};
        QTest::newRow("empty name not stored")
            << QByteArray("[CONFIG]\n=1\n  = 2\nA=3\n") << QStringList{"A=3"};
        QTest::newRow("empty value stored") << QByteArray("[CONFIG]\nA=\nB = \n") << QStringList{"A=", "B="};
        // The later entry replaces both the value and the spelling but keeps the place of the
        // first: "a" stands before "B" although it was set after it.
        QTest::newRow("later spelling replaces")
            << QByteArray("[CONFIG]\nA=1\nB=x\na=2\n") << QStringList{"a=2", "B=x"};
        QTest::newRow("CR LF file") << QByteArray("[CONFIG]\r\nA=1\r\n[RULES]\r\nB=2\r\n")
                                    << QStringList{"A=1"};
        QTest::newRow("Windows-1252 value")
            << QByteArray("[CONFIG]\nCaption=Caf\xE9\n") << QStringList{u"Caption=Caf\u00E9"_qs};
    }
    void readsSettings()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QStringList, entries);
        TextFile file;
        QVERIFY(file.open(fileWith(contents)));
        SettingsTable table;
        readSettings(file, table);
        QCOMPARE(entriesOf(table), entries);
        // Compares the count as well, so the size the table reports has to agree with the names it
        // lists.
        QCOMPARE(table.size(), entries.size());
    }

    void stopsReadingAtRules()
    {
        // Nothing after [RULES] is read: an undecodable, unbounded rest would cost nothing.
        TextFile file;
        QVERIFY(file.open(fileWith("[CONFIG]\nA=1\n[RULES]\nB=2\n")));
        SettingsTable table;
        readSettings(file, table);
        // The reader stops directly after the [RULES] line, so the next line is still there for
        // whoever reads on with the same file.
        QCOMPARE(file.readLine(), std::optional<QString>(QStringLiteral("B=2")));
    }

    void namesIgnoreLetterCase()
    {
        SettingsTable table;
        table.set(QStringLiteral("UnitFontSize"), QStringLiteral("10"));
        table.set(QStringLiteral("Caption"), QStringLiteral("x"));
        QVERIFY(table.contains(QStringLiteral("unitfontsize")));
        QVERIFY(table.contains(QStringLiteral("UNITFONTSIZE")));
        QVERIFY(!table.contains(QStringLiteral("UnitFont")));
        QCOMPARE(table.text(QStringLiteral("uNiTfOnTsIzE")), QStringLiteral("10"));
        // Setting a name in another spelling replaces the entry, so the size stays 2 and the new
        // spelling is the one listed.
        table.set(QStringLiteral("UNITFONTSIZE"), QStringLiteral("12"));
        QCOMPARE(table.size(), 2);
        QCOMPARE(entriesOf(table), (QStringList{"UNITFONTSIZE=12", "Caption=x"}));
    }

    void typedLookups_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("value");
        QTest::newRow("integer") << "integer"
                                 << "12" << 0 << 12;
        // A half goes to the even neighbour: 12.5 becomes 12, and 13.5 in the next row becomes 14.
        QTest::newRow("integer half to even down") << "integer"
                                                   << "12.5" << 0 << 12;
        QTest::newRow("integer half to even up") << "integer"
                                                 << "13.5" << 0 << 14;
        QTest::newRow("integer negative") << "integer"
                                          << "-3" << 0 << -3;
        QTest::newRow("integer letters") << "integer"
                                         << "ten" << 13 << 0;
        QTest::newRow("integer empty") << "integer"
                                       << "" << 13 << 0;
        // 40000 is a number but too large for a 16-bit integer, whose highest value is 32767. That
        // gives error 6, while text that is no number gives 13.
        QTest::newRow("integer too big") << "integer"
                                         << "40000" << 6 << 0;
        QTest::newRow("flag 1") << "flag"
                                << "1" << 0 << 1;
        QTest::newRow("flag 0") << "flag"
                                << "0" << 0 << 0;
        QTest::newRow("flag true") << "flag"
                                   << "TRUE" << 0 << 1;
        QTest::newRow("flag false") << "flag"
                                    << "false" << 0 << 0;
        QTest::newRow("flag yes") << "flag"
                                  << "yes" << 13 << 0;
        // Red is the lowest byte, then green, then blue: 1 + 512 + 196608 = 197121.
        QTest::newRow("colour") << "colour"
                                << "RGB(1,2,3)" << 0 << 1 + 2 * 256 + 3 * 65536;
        QTest::newRow("colour malformed") << "colour"
                                          << "red" << 5 << 0;
    }
    void typedLookups()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(int, error);
        QFETCH(int, value);
        SettingsTable table;
        // Stored as "Setting" and looked up as "setting" below, so each typed lookup is also shown
        // to ignore letter case.
        table.set(QStringLiteral("Setting"), text);
        int result = 0;
        const int thrown = errorOf([&] {
            if (kind == QLatin1String("integer"))
                result = table.integer(QStringLiteral("setting"));
            else if (kind == QLatin1String("flag"))
                result = table.flag(QStringLiteral("setting"));
            else
                result = table.colour(QStringLiteral("setting"));
        });
        QCOMPARE(thrown, error);
        // In the failing rows the lookup throws before it assigns, so result keeps its 0, which is
        // what those rows expect.
        QCOMPARE(result, value);
    }

    void missingSettingFails_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text") << "text";
        QTest::newRow("integer") << "integer";
        QTest::newRow("flag") << "flag";
        QTest::newRow("colour") << "colour";
    }
    void missingSettingFails()
    {
        QFETCH(QString, kind);
        SettingsTable table;
        table.set(QStringLiteral("Present"), QStringLiteral("1"));
        const QString name = QStringLiteral("TreeBackColor");
        QString description;
        const int thrown = errorOf(
            [&] {
                if (kind == QLatin1String("text"))
                    table.text(name);
                else if (kind == QLatin1String("integer"))
                    table.integer(name);
                else if (kind == QLatin1String("flag"))
                    table.flag(name);
                else
                    table.colour(name);
            },
            &description);
        // All four lookups fail in the same way for a missing name, before any conversion, so the
        // error is 5 and not the 13 that an unsuitable text gives.
        QCOMPARE(thrown, 5);
        QCOMPARE(description, QStringLiteral("The setting TreeBackColor is missing"));
    }

    void parsesRGB_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("value");
        QTest::newRow("red") << "RGB(255,0,0)" << 0 << 255;
        QTest::newRow("blue") << "RGB(0,0,255)" << 0 << 255 * 65536;
        QTest::newRow("spaces around") << "RGB( 92 , 82 , 66 )" << 0 << 92 + 82 * 256 + 66 * 65536;
        QTest::newRow("lower case") << "rgb(1,2,3)" << 0 << 1 + 2 * 256 + 3 * 65536;
        // The first four characters and the last one are dropped without a look at what they are.
        QTest::newRow("frame characters unseen") << "XXXX1,2,3Y" << 0 << 1 + 2 * 256 + 3 * 65536;
        // The last character is dropped even when it is a digit: "1,2,34" loses its 4 and the blue
        // part becomes 3.
        QTest::newRow("no closing parenthesis") << "RGB(1,2,34" << 0 << 1 + 2 * 256 + 3 * 65536;
        QTest::newRow("above 255 clamped") << "RGB(300,0,0)" << 0 << 255;
        QTest::newRow("negative clamped") << "RGB(-5,7,0)" << 0 << 7 * 256;
        QTest::newRow("halves to even") << "RGB(1.5,2.5,0)" << 0 << 2 + 2 * 256;
        // A component left empty in the middle counts as 0, while an empty last one, as in
        // "RGB(1,2,)", is refused.
        QTest::newRow("empty component") << "RGB(1,,3)" << 0 << 1 + 3 * 65536;
        QTest::newRow("one component") << "RGB(255)" << 0 << 255;
        QTest::newRow("two components") << "RGB(0,255)" << 0 << 255 * 256;
        QTest::newRow("leading number") << "RGB(12abc,0,0)" << 0 << 12;
        QTest::newRow("no number") << "RGB(abc,1,0)" << 0 << 256;
        QTest::newRow("below the smallest double") << "RGB(1e-999,2,3)" << 0 << 2 * 256 + 3 * 65536;
        // Spaces are removed before the number is read, so "1 2" becomes 12.
        QTest::newRow("spaces inside number") << "RGB( 1 2 ,0,0)" << 0 << 12;
        QTest::newRow("empty list") << "RGB()" << 5 << 0;
        QTest::newRow("trailing comma") << "RGB(1,2,)" << 5 << 0;
        QTest::newRow("only commas") << "RGB(,,)" << 5 << 0;
        QTest::newRow("four components") << "RGB(1,2,3,4)" << 5 << 0;
        // The number of components is checked first. Converting 99999 would overflow and give
        // error 6, but the error here is 5.
        QTest::newRow("fourth refused before its number") << "RGB(1,2,3,99999)" << 5 << 0;
        QTest::newRow("too short") << "RGB(" << 5 << 0;
        QTest::newRow("empty") << "" << 5 << 0;
        // Clamping to 0 to 255 comes after the conversion to a 16-bit integer: 300 fits and
        // becomes 255, while 40000 does not fit and fails with 6.
        QTest::newRow("component overflows") << "RGB(40000,0,0)" << 6 << 0;
        QTest::newRow("component underflows") << "RGB(0,0,-40000)" << 6 << 0;
    }
    void parsesRGB()
    {
        QFETCH(QString, text);
        QFETCH(int, error);
        QFETCH(int, value);
        qint32 result = 0;
        QString description;
        QCOMPARE(errorOf([&] { result = parseRgb(text); }, &description), error);
        QCOMPARE(result, value);
        // Error 5 means that the text does not have the right form, and its message must quote
        // that text as it was given.
        if (error == 5)
            QVERIFY2(description.contains(u'"' + text + u'"'), qPrintable(description));
    }

    void fileInFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain name") << "/skins/"
                                    << "exit.bmp"
                                    << "/skins/exit.bmp";
        QTest::newRow("sub-folder") << "/skins/"
                                    << "pictures/exit.bmp"
                                    << "/skins/pictures/exit.bmp";
        // The folder and the name are joined with nothing between them, so the caller has to
        // supply the closing slash.
        QTest::newRow("folder used as given") << "/skins/prefix-"
                                              << "exit.bmp"
                                              << "/skins/prefix-exit.bmp";
        // Two dots are refused only as a whole part of the path; within a longer name they are
        // ordinary characters.
        QTest::newRow("dots in a name") << "/skins/"
                                        << "..exit..bmp"
                                        << "/skins/..exit..bmp";
        QTest::newRow("empty name") << "/skins/"
                                    << ""
                                    << "";
        QTest::newRow("absolute") << "/skins/"
                                  << "/etc/passwd"
                                  << "";
        QTest::newRow("parent first") << "/skins/"
                                      << "../exit.bmp"
                                      << "";
        QTest::newRow("parent inside") << "/skins/"
                                       << "pictures/../../exit.bmp"
                                       << "";
        // Refused although the path would still end up at the folder itself: the rule looks at the
        // parts of the name and does not work out where they lead.
        QTest::newRow("parent last") << "/skins/"
                                     << "pictures/.."
                                     << "";
        QTest::newRow("parent alone") << "/skins/"
                                      << ".."
                                      << "";
    }
    void fileInFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, path);
        // The qualification is needed because the slot has the same name and would hide the
        // function.
        const QString result = tallyboard::fileInFolder(folder, name);
        QCOMPARE(result, path);
        // A refused name gives a null string and not merely an empty one, so callers can test for
        // either.
        QCOMPARE(result.isNull(), path.isEmpty());
    }

    void refusedNameFailsToOpen()
    {
        // The file really exists one level above the skin folder, so the refusal below comes from
        // the ".." in the name and not from a missing file. The last check opens the same file by
        // a plain name to prove it.
        QVERIFY(writeFile(pathOf(QStringLiteral("inside.cfg")), "x"));
        const QString folder = pathOf(QStringLiteral("skin/"));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("skin")));
        TextFile file;
        QVERIFY(!file.open(tallyboard::fileInFolder(folder, QStringLiteral("../inside.cfg"))));
        QVERIFY(file.open(tallyboard::fileInFolder(m_dir.path() + u'/', QStringLiteral("inside.cfg"))));
    }
};

// Starts a QCoreApplication without any GUI, so the tests need no display. The include below
// brings in the meta-object code that a Q_OBJECT class declared in a .cpp file needs.
QTEST_GUILESS_MAIN(TestConfigFile)
#include "tst_configfile.moc"
