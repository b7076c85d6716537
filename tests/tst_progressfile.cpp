/*
 * Pins the binary layout and error behaviour of progress files, together with the text and date
 * conversions they rest on. A file is a run of 56-byte blocks: block 1 is a header of sixteen-bit
 * record numbers, and the blocks from 2 on hold a 40-byte space-padded key and two doubles.
 * Encoders are checked against hand-written bytes first; the file tests then use them, or
 * writeProgressFile, to make input that ProgressFile opens and reads by record number. The tests
 * share one temporary folder for the whole run, so each group of tests keeps to file names of its
 * own.
 */
#include "ErrorOf.h"
#include "model/ProgressFile.h"
#include "platform/Windows1252.h"
#include "TestFiles.h"

#include <tallyboard/AutomationError.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace tallyboard;
using namespace tallyboard::testing;

namespace {

// Moments are in local time, as the dates compared with them are, so the expected values follow
// the time zone of the machine.
QDateTime local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms));
}

// The access modes of this process's descriptors open on the file (Linux); empty when the system
// does not say.
QList<int> accessModesOf(const QString& path)
{
    QList<int> modes;
    // The links under /proc/self/fd show resolved paths, so the file's own path must be free of
    // links before the two can be compared.
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    // QDir::System is needed to list links whose target is no ordinary path, such as pipes and
    // sockets.
    for (const QString& fd : descriptors.entryList(QDir::Files | QDir::System)) {
        if (QFileInfo(descriptors.filePath(fd)).symLinkTarget() != target)
            continue;
        // A descriptor may have closed since the listing; if its entry cannot be opened it is
        // passed over.
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : info.readAll().split('\n')) {
            // The flags are printed in octal and their lowest two bits hold the access mode:
            // 0100002 & 3 is 2, read and write.
            if (line.startsWith("flags:"))
                modes.append(line.mid(6).trimmed().toInt(nullptr, 8) & 3);
        }
    }
    return modes;
}

// The bytes read by this process so far (Linux); -1 when the system does not say.
qint64 bytesReadSoFar()
{
    // The rchar figure counts what read calls return, including data served from the cache.
    // Reading this file adds a little to it as well.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

ProgressRecord record(const QString& key, double lastDate, double totalSeconds)
{
    ProgressRecord result;
    result.ItemKey = key;
    result.LastDate = lastDate;
    result.TotalSeconds = totalSeconds;
    return result;
}

} // namespace

class TestProgressFile : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so files stay between tests and between data rows. A test
    // that needs a file to be absent must use a name no other test makes.
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void windows1252_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // False where a character has no byte in the code page: it is written as '?', and reading
        // the bytes back gives a different text.
        QTest::addColumn<bool>("readsBack");
        QTest::newRow("ASCII") << u"1.2.3 abc"_qs << QByteArray("1.2.3 abc") << true;
        QTest::newRow("Latin-1") << u"caf\u00E9 \u00FF\u00A0"_qs << QByteArray("caf\xE9 \xFF\xA0") << true;
        QTest::newRow("the 0x80 row")
            << u"\u20AC\u201A\u2013\u0178"_qs << QByteArray("\x80\x82\x96\x9F") << true;
        // Windows-1252 leaves five byte values undefined. They map to the code point of the same
        // number, so that no byte is lost on reading.
        QTest::newRow("undefined bytes keep their code point")
            << u"\u0081\u008D\u008F\u0090\u009D"_qs << QByteArray("\x81\x8D\x8F\x90\x9D") << true;
        // Byte 0x80 stands for the euro sign, so U+0080 has no byte left and turns into '?'.
        QTest::newRow("C1 control the code page replaced") << u"a\u0080b"_qs << QByteArray("a?b") << false;
        QTest::newRow("beyond Latin-1") << u"\u0100\u65E5"_qs << QByteArray("??") << false;
        // Two UTF-16 units make up this character, yet one '?' comes out, so the pair has to be
        // consumed together.
        QTest::newRow("surrogate pair is one character") << u"x\U0001F600y"_qs << QByteArray("x?y") << false;
        QTest::newRow("empty") << QString() << QByteArray() << true;
    }
    void windows1252()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readsBack);
        QCOMPARE(toWindows1252(text), bytes);
        QCOMPARE(fromWindows1252(bytes) == text, readsBack);
    }

    // Decoding gives one character per byte, and encoding those characters restores the bytes.
    // Both can hold just when no two bytes share a character.
    void windows1252EveryByteSurvives()
    {
        QByteArray bytes;
        for (int code = 0; code < 256; ++code)
            bytes.append(static_cast<char>(code));
        const QString text = fromWindows1252(bytes);
        QCOMPARE(text.size(), 256);
        QCOMPARE(toWindows1252(text), bytes);
    }

    void oleDates_data()
    {
        QTest::addColumn<double>("days");
        QTest::addColumn<QDateTime>("moment");
        // False where the value is not the one oleFromDate gives back (rounded, or a carry).
        QTest::addColumn<bool>("inverse");
        QTest::newRow("epoch") << 0.0 << local(1899, 12, 30) << true;
        QTest::newRow("1.5") << 1.5 << local(1899, 12, 31, 12) << true;
        // The whole part counts days from 30 December 1899 and the fraction counts forward from
        // midnight whatever the sign: -1 is the 29th, and .25 is 06:00 on that day.
        QTest::newRow("-1.25 is the day before 06:00") << -1.25 << local(1899, 12, 29, 6) << true;
        QTest::newRow("-2.75") << -2.75 << local(1899, 12, 28, 18) << true;
        QTest::newRow("45000.75") << 45000.75 << local(2023, 3, 15, 18) << true;
        // 18:30:00.250 is 66600250 of the day's 86400000 milliseconds.
        QTest::newRow("milliseconds")
            << 46328 + 66600250 / 86400000.0 << local(2026, 11, 2, 18, 30, 0, 250) << true;
        QTest::newRow("first day") << -657434.0 << local(100, 1, 1) << true;
        // Half a day later than the row above, although the number is smaller. A lower limit of
        // -657434 would wrongly shut this moment out; values end just above -657435.
        QTest::newRow("first day's noon") << -657434.5 << local(100, 1, 1, 12) << true;
        QTest::newRow("last day's noon") << 2958465.5 << local(9999, 12, 31, 12) << true;
        QTest::newRow("rounds to the millisecond")
            << 1 + 1.0004 / 86400000.0 << local(1899, 12, 31, 0, 0, 0, 1) << false;
        // The fraction misses midnight by far less than a millisecond, so rounding reaches a full
        // day and must carry into the date.
        QTest::newRow("rounds up into the next day") << 1 + 0.9999999999999 << local(1900, 1, 1) << false;
    }
    void oleDates()
    {
        QFETCH(double, days);
        QFETCH(QDateTime, moment);
        QFETCH(bool, inverse);
        QCOMPARE(dateFromOle(days), moment);
        // A rounded value is not expected to come back, since the moment holds whole milliseconds.
        if (inverse)
            QCOMPARE(oleFromDate(moment), days);
    }

    // The hour a clock goes forward does not exist in local time; a date in it keeps its day and
    // shows the time the clock shows then.
    void aTimeTheLocalClockSkips()
    {
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3"); // forward from 02:00 to 03:00 on 29 March 2026
        // A guard, because a failing QVERIFY or QCOMPARE returns from the function at once and the
        // changed zone would then reach the tests that follow. A null value means the variable was
        // not set, so it is removed, not set to an empty text.
        const auto restore = qScopeGuard([&] {
            if (zone.isNull())
                qunsetenv("TZ");
            else
                qputenv("TZ", zone);
        });
        // Whole days up to 29 March 2026 plus 2.5 hours, that is 02:30, half an hour into the gap.
        // The clock then shows 03:30.
        const double skipped = QDate(1899, 12, 30).daysTo(QDate(2026, 3, 29)) + 2.5 / 24;
        const QDateTime moment = dateFromOle(skipped);
        QVERIFY(moment.isValid());
        QCOMPARE(moment, local(2026, 3, 29, 3, 30));
        // One hour earlier lies before the gap and must come through unshifted.
        QCOMPARE(dateFromOle(skipped - 1.0 / 24), local(2026, 3, 29, 1, 30));
    }

    void oleDatesOutOfRange_data()
    {
        QTest::addColumn<double>("days");
        // The first value refused at the lower end: fractions between it and -657434 still belong
        // to the first day.
        QTest::newRow("day before the first") << -657435.0;
        QTest::newRow("day after the last") << 2958466.0;
        QTest::newRow("huge") << 1e300;
        // NaN compares false with any bound, so a check that asks whether the value is too small
        // or too large would let it through.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
    }
    void oleDatesOutOfRange()
    {
        QFETCH(double, days);
        QCOMPARE(errorOf([&] { dateFromOle(days); }), int(AutomationError::Overflow));
    }

    void datesWithoutOleDate_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<int>("error");
        // One minute before the first day an OLE date can hold. An invalid QDateTime, by contrast,
        // is a bad argument and not an overflow.
        QTest::newRow("before year 100") << local(99, 12, 31, 23, 59) << int(AutomationError::Overflow);
        QTest::newRow("after year 9999") << local(10000, 1, 1) << int(AutomationError::Overflow);
        QTest::newRow("invalid") << QDateTime() << int(AutomationError::InvalidArgument);
    }
    void datesWithoutOleDate()
    {
        QFETCH(QDateTime, moment);
        QFETCH(int, error);
        QCOMPARE(errorOf([&] { oleFromDate(moment); }), error);
    }

    void encodesRecordLayout()
    {
        // Five key bytes, with the euro sign as 0x80, and 35 spaces fill the 40 bytes. The two
        // doubles follow with their lowest byte first, which gives 56 bytes in all.
        QByteArray expected("1.2\xE9\x80");
        expected += QByteArray(35, ' ');
        expected += QByteArray::fromHex("000000000000F83F"); // 1.5
        expected += QByteArray::fromHex("0000000000C05740"); // 95
        QCOMPARE(encodeRecord(record(u"1.2\u00E9\u20AC"_qs, 1.5, 95)), expected);
    }

    void encodesKeyCutToFortyBytes()
    {
        // The last character lies beyond the cut, so a key that is too long is shortened without
        // an error.
        const QByteArray bytes = encodeRecord(record(QString(45, u'A') + u'\u0100', 0, 0));
        QCOMPARE(bytes.size(), ProgressRecordSize);
        QCOMPARE(bytes.left(40), QByteArray(40, 'A'));
        // A character outside the code page still takes one byte, and the padding starts right
        // after it.
        QCOMPARE(encodeRecord(record(u"1.\u0100"_qs, 0, 0)).left(4), QByteArray("1.? "));
    }

    void encodesHeaderLayout()
    {
        ProgressHeader header;
        header.PositionRecord = 2;
        header.ItemRecord[0] = 3;
        // 300 is 0x012C and shows the byte order, which a value below 256 would leave half tested.
        // The -2 further down shows that negative numbers keep their two's complement form.
        header.ItemRecord[1] = 300;
        header.ItemRecord[2] = -2;
        header.ItemRecord[26] = 0x1234;
        QByteArray expected = QByteArray::fromHex("0200"
                                                  "0300"
                                                  "2C01"
                                                  "FEFF");
        // Entries 3 to 25 are zero, 23 numbers of two bytes. With entry 26 the header comes to 2 +
        // 27 * 2 = 56 bytes, the size of a record.
        expected += QByteArray(2 * 23, '\0');
        expected += QByteArray::fromHex("3412");
        QCOMPARE(encodeHeader(header), expected);
    }

    void readsWrittenFile()
    {
        const QString file = path(QStringLiteral("written.dat"));
        ProgressHeader header;
        header.PositionRecord = 2;
        header.ItemRecord[0] = 4;
        header.ItemRecord[1] = 3;
        const QList<ProgressRecord> records{record(u"1.3.2.4"_qs, 0, 0),
                                            record(u"1.1.1.1"_qs, 46328.770833, 95.5),
                                            record(u"1.2\u00E9"_qs, -1.25, -3)};
        writeProgressFile(file, header, records);
        // Three records and the header, which takes a full record's space.
        QCOMPARE(QFileInfo(file).size(), 4 * ProgressRecordSize);

        ProgressFile progress;
        QVERIFY2(progress.open(file), qPrintable(progress.errorString()));
        QCOMPARE(progress.length(), 4 * ProgressRecordSize);
        const ProgressHeader read = progress.readHeader();
        QCOMPARE(read.PositionRecord, header.PositionRecord);
        QVERIFY(read.ItemRecord == header.ItemRecord);
        // Backwards, so each read seeks rather than follows the last.
        for (qint32 number = 4; number >= 2; --number) {
            const ProgressRecord got = progress.readRecord(number);
            // The first record in the list is number 2 in the file, because the header counts as
            // number 1.
            const ProgressRecord& want = records.at(number - 2);
            // Keys come back with their padding; removing it is left to the caller.
            QCOMPARE(got.ItemKey, want.ItemKey.leftJustified(40, u' '));
            QCOMPARE(got.LastDate, want.LastDate);
            QCOMPARE(got.TotalSeconds, want.TotalSeconds);
        }
    }

    void writerFails_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("folder in the file's place") << QStringLiteral("writer-folder");
        QTest::newRow("path under a regular file") << QStringLiteral("writer-plain/progress.dat");
        QTest::newRow("missing folder") << QStringLiteral("writer-missing/progress.dat");
        QTest::newRow("no name") << QString();
    }
    void writerFails()
    {
        QFETCH(QString, name);
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("writer-folder")));
        QVERIFY(testing::writeFile(path(QStringLiteral("writer-plain")), "plain"));
        // Joining an empty name to the folder would give the folder's own path and test another
        // case, so it is passed on as it is.
        const QString file = name.isEmpty() ? QString() : path(name);
        QCOMPARE(errorOf([&] { writeProgressFile(file, ProgressHeader(), {}); }),
                 int(AutomationError::BadFileName));
        // The failed write under this file must not have cut or changed its 5 bytes.
        QCOMPARE(QFileInfo(path(QStringLiteral("writer-plain"))).size(), 5);
    }

    void badRecordNumbers_data()
    {
        QTest::addColumn<qint32>("number");
        QTest::newRow("0") << 0;
        QTest::newRow("-1") << -1;
        // Taking 1 from this number does not fit in 32 bits, so the check has to come before any
        // arithmetic on the position.
        QTest::newRow("smallest") << std::numeric_limits<qint32>::min();
    }
    void badRecordNumbers()
    {
        QFETCH(qint32, number);
        const QString file = path(QStringLiteral("numbers.dat"));
        writeProgressFile(file, ProgressHeader(), {record(u"1.1"_qs, 1, 1)});
        ProgressFile progress;
        QVERIFY(progress.open(file));
        QCOMPARE(errorOf([&] { progress.readRecord(number); }), int(AutomationError::BadRecordNumber));
    }

    void recordsPastTheEnd_data()
    {
        QTest::addColumn<int>("extraBytes");
        QTest::addColumn<qint32>("number");
        QTest::addColumn<int>("error");
        // An expected error of 0 means that the read succeeds. Header and two records fill bytes 0
        // to 167, so record 3 is the last whole one.
        QTest::newRow("last whole record") << 0 << 3 << 0;
        QTest::newRow("one past the end") << 0 << 4 << int(AutomationError::InputPastEndOfFile);
        // Its offset is 2147483646 * 56, about 120 thousand million, which only a 64-bit
        // calculation can hold.
        QTest::newRow("largest number")
            << 0 << std::numeric_limits<qint32>::max() << int(AutomationError::InputPastEndOfFile);
        QTest::newRow("record before a cut one") << 20 << 3 << 0;
        QTest::newRow("cut short") << 20 << 4 << int(AutomationError::InputPastEndOfFile);
        // Record 4 starts at byte 168 and has 55 of its 56 bytes. A partial record counts as the
        // end of the file and is not filled up.
        QTest::newRow("one byte short") << 55 << 4 << int(AutomationError::InputPastEndOfFile);
    }
    void recordsPastTheEnd()
    {
        QFETCH(int, extraBytes);
        QFETCH(qint32, number);
        QFETCH(int, error);
        QByteArray bytes = encodeHeader(ProgressHeader());
        bytes += encodeRecord(record(u"1.1"_qs, 2, 20));
        bytes += encodeRecord(record(u"1.2"_qs, 3, 30));
        bytes += QByteArray(extraBytes, 'x');
        const QString file = path(QStringLiteral("short.dat"));
        QVERIFY(testing::writeFile(file, bytes));
        ProgressFile progress;
        QVERIFY(progress.open(file));
        // The length is the size in bytes, including a cut record at the end.
        QCOMPARE(progress.length(), bytes.size());
        QCOMPARE(errorOf([&] { progress.readRecord(number); }), error);
    }

    // Opening doubles as creating, so code that must not create a file has to check that it exists
    // beforehand. The new file is empty and does not even hold a header.
    void missingFileIsCreatedEmpty()
    {
        const QString file = path(QStringLiteral("new-learner.dat"));
        QVERIFY(!QFileInfo::exists(file));
        ProgressFile progress;
        QVERIFY2(progress.open(file), qPrintable(progress.errorString()));
        QVERIFY(progress.isOpen());
        QCOMPARE(progress.length(), 0);
        QVERIFY(QFileInfo(file).isFile());
        QCOMPARE(QFileInfo(file).size(), 0);
        QCOMPARE(errorOf([&] { progress.readHeader(); }), int(AutomationError::InputPastEndOfFile));
    }

    void readingLeavesTheFileAlone()
    {
        const QString file = path(QStringLiteral("untouched.dat"));
        ProgressHeader header;
        header.PositionRecord = 2;
        header.ItemRecord[0] = 2;
        writeProgressFile(file, header, {record(u"1.1.1.1"_qs, 46000.5, 61)});
        // Far in the past and in whole seconds, so that any later write would change it and a
        // coarse file system can still store it exactly.
        const QDateTime stamp = local(2020, 1, 2, 3, 4, 5);
        {
            QFile touch(file);
            // ReadWrite, because WriteOnly alone would empty the file.
            QVERIFY(touch.open(QIODevice::ReadWrite));
            QVERIFY(touch.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        QFile before(file);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        // Closed before the descriptors are listed below, or this one would appear in the list
        // beside the one under test.
        before.close();

        {
            ProgressFile progress;
            QVERIFY(progress.open(file));
            progress.readHeader();
            progress.readRecord(2);
            // O_RDONLY is 0.
            const QList<int> modes = accessModesOf(file);
            // One entry is expected: ProgressFile holds a single descriptor on the file, open for
            // reading. An empty list means that the system gave no answer, and the check is passed
            // over.
            if (!modes.isEmpty())
                QCOMPARE(modes, QList<int>{0});
        }
        // The reader went out of scope above, so anything it might write on closing would show in
        // these bytes.
        QFile after(file);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), bytes);
        QCOMPARE(QFileInfo(file).lastModified(), stamp);
    }

    void cannotOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("folder in the file's place") << QStringLiteral("open-folder");
        QTest::newRow("path under a regular file") << QStringLiteral("open-plain/progress.dat");
        QTest::newRow("missing folder") << QStringLiteral("open-missing/progress.dat");
        QTest::newRow("no name") << QString();
    }
    void cannotOpen()
    {
        QFETCH(QString, name);
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("open-folder")));
        QVERIFY(testing::writeFile(path(QStringLiteral("open-plain")), "plain"));
        const QString file = name.isEmpty() ? QString() : path(name);
        ProgressFile progress;
        QVERIFY(!progress.open(file));
        QVERIFY(!progress.isOpen());
        QVERIFY(!progress.errorString().isEmpty());
        // The message has to name the file; with no name there is nothing to look for.
        if (!file.isEmpty())
            QVERIFY2(progress.errorString().contains(file), qPrintable(progress.errorString()));
        QCOMPARE(progress.length(), 0);
        // Number 1 is a valid record number, so the error comes from the file not being open.
        QCOMPARE(errorOf([&] { progress.readRecord(1); }), int(AutomationError::BadFileName));
        // Opening may create a file but not the folder it would stand in.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("open-missing"))));
        QCOMPARE(QFileInfo(path(QStringLiteral("open-plain"))).size(), 5);
    }

    void failedOpenClosesThePreviousFile()
    {
        const QString file = path(QStringLiteral("first.dat"));
        writeProgressFile(file, ProgressHeader(), {});
        ProgressFile progress;
        QVERIFY(progress.open(file));
        // A folder cannot be opened as a progress file. The earlier file must not stay readable,
        // or later reads would silently use the wrong learner's data.
        QVERIFY(!progress.open(m_dir.path()));
        QVERIFY(!progress.isOpen());
        QCOMPARE(errorOf([&] { progress.readHeader(); }), int(AutomationError::BadFileName));
    }

    void readsLastRecordOfHugeFile()
    {
        // Rounded up to whole records: 104857600 / 56 gives 1872458, and the file is 104857648
        // bytes long.
        const qint64 count = (100LL * 1024 * 1024 + ProgressRecordSize - 1) / ProgressRecordSize;
        const QString file = path(QStringLiteral("huge.dat"));
        const ProgressRecord last = record(u"1.6.5.3"_qs, 46372.25, 321);
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QVERIFY(out.write(encodeHeader(ProgressHeader())) == ProgressRecordSize);
            // Sparse: the space between the header and the last record is never written.
            QVERIFY(out.resize((count - 1) * ProgressRecordSize));
            // The last record starts at (count - 1) * 56, by the same numbering that readRecord
            // uses.
            QVERIFY(out.seek((count - 1) * ProgressRecordSize));
            QVERIFY(out.write(encodeRecord(last)) == ProgressRecordSize);
        }
        ProgressFile progress;
        QVERIFY(progress.open(file));
        QCOMPARE(progress.length(), count * ProgressRecordSize);
        QVERIFY(progress.length() >= 100LL * 1024 * 1024);

        // The two readings stand right around the one call, so what they differ by is the cost of
        // that call and of the counting itself.
        const qint64 readBefore = bytesReadSoFar();
        const ProgressRecord got = progress.readRecord(static_cast<qint32>(count));
        const qint64 readAfter = bytesReadSoFar();
        QCOMPARE(got.ItemKey, last.ItemKey.leftJustified(40, u' '));
        QCOMPARE(got.LastDate, last.LastDate);
        QCOMPARE(got.TotalSeconds, last.TotalSeconds);
        QCOMPARE(errorOf([&] { progress.readRecord(static_cast<qint32>(count + 1)); }),
                 int(AutomationError::InputPastEndOfFile));
        // Skips only after the checks on the record's contents, which hold on any system.
        if (readBefore < 0 || readAfter < 0)
            QSKIP("The system does not count the bytes a process reads");
        // Reading the file through would count over 100 MB. The 64 KB leave room for buffering and
        // for reading the counter.
        QVERIFY2(readAfter - readBefore < 64 * 1024,
                 qPrintable(QStringLiteral("%1 bytes read").arg(readAfter - readBefore)));
    }
};

// No GUI application object is made, so the test runs without a display.
QTEST_GUILESS_MAIN(TestProgressFile)
#include "tst_progressfile.moc"
