/*
 * Checks the functions that take unit, item and lesson out of keys, using tables of sample keys.
 * Qt Test calls a _data slot first to fill a table, then runs the slot of the matching name once
 * per row, where QFETCH picks up the columns by name. Two kinds of key appear: numbers that pack
 * their parts into bytes, and dotted text such as "1.3.2.4.1" that is cut at its dots.
 */
#include "model/ItemKeys.h"

#include <tallyboard/AutomationError.h>

#include <QtTest>

using namespace tallyboard;

class TestItemKeys : public QObject {
    Q_OBJECT

private slots:
    void unitFromIndexKey_data()
    {
        QTest::addColumn<qint32>("indexKey");
        QTest::addColumn<int>("unit");
        // The unit sits in bits 16 to 23. This key is 0x030201, so the unit is 3; with -1 all bits
        // are set and the same byte gives 255.
        QTest::newRow("unit 3 item 1") << qint32(3 * 65536 + 2 * 256 + 1) << 3;
        QTest::newRow("minus one") << qint32(-1) << 255;
        QTest::newRow("bits above 23 ignored") << qint32(0x7F05FFFF) << 5;
        QTest::newRow("zero") << qint32(0) << 0;
    }
    void unitFromIndexKey()
    {
        QFETCH(qint32, indexKey);
        QFETCH(int, unit);
        QCOMPARE(keys::unitFromIndexKey(indexKey), unit);
    }

    void itemFromIndexKey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("item");
        QTest::newRow("unit 3 item 1") << QString::number(3 * 65536 + 2 * 256 + 1) << 0 << 1;
        QTest::newRow("255") << "255" << 0 << 255;
        // The item is the lowest byte, so 256 (0x100) gives 0 and -1 gives 255.
        QTest::newRow("256 wraps") << "256" << 0 << 0;
        QTest::newRow("negative") << "-1" << 0 << 255;
        QTest::newRow("fraction half to even") << "2.5" << 0 << 2;
        QTest::newRow("letters") << "abc" << 13 << 0;
        // This is 2 to the power of 32. It must fail, not wrap to 0 the way 256 does.
        QTest::newRow("beyond 32 bits") << "4294967296" << 6 << 0;
    }
    void itemFromIndexKey()
    {
        QFETCH(QString, text);
        QFETCH(int, error);
        QFETCH(int, item);
        // Both ways out are checked. If "abc" returned 0, the item would match, but error is 13 in
        // that row and the second comparison would fail.
        try {
            QCOMPARE(keys::itemFromIndexKey(text), item);
            QCOMPARE(error, 0);
        } catch (const AutomationError& failure) {
            QCOMPARE(failure.number(), error);
        }
    }

    void unitNumberFromKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("unit");
        QTest::newRow("tool key") << "1.3.2.4.1" << 3;
        QTest::newRow("two digits") << "1.12" << 12;
        // An empty component counts as 0, while a key without a dot gives -1, so the two cases
        // stay distinct.
        QTest::newRow("nothing after the dot") << "1." << 0;
        QTest::newRow("no dot") << "7" << -1;
        QTest::newRow("trailing spaces") << "1.3.2.4.1     " << 3;
        QTest::newRow("spaces around the component") << "1. 4 .2" << 4;
        QTest::newRow("letters in the component") << "1.5x.2" << 5;
        QTest::newRow("empty") << "" << -1;
    }
    void unitNumberFromKey()
    {
        QFETCH(QString, key);
        QFETCH(int, unit);
        QCOMPARE(int(keys::unitNumberFromKey(key)), unit);
    }

    void unitNumberBeyond16BitsFails()
    {
        // 40000 exceeds 32767, the largest signed 16-bit value; wrapped, it would turn into
        // -25536.
        QVERIFY_THROWS_EXCEPTION(AutomationError, keys::unitNumberFromKey(QStringLiteral("1.40000.2")));
    }

    void unitAndLessonKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("unitKey");
        QTest::addColumn<QString>("lessonKey");
        QTest::newRow("five components") << "1.3.2.4.1"
                                         << "1.3"
                                         << "1.3.2.4";
        // The lesson key is the key without its last component, but needs at least four
        // components; with fewer it is empty.
        QTest::newRow("four components") << "1.3.2.4"
                                         << "1.3"
                                         << "1.3.2";
        QTest::newRow("three components") << "1.3.2"
                                          << "1.3"
                                          << "";
        // With just two components the unit key is the first one, not the whole key.
        QTest::newRow("two components") << "1.3"
                                        << "1"
                                        << "";
        QTest::newRow("one component") << "13"
                                       << ""
                                       << "";
        QTest::newRow("wide numbers") << "10.20.30.40.50"
                                      << "10.20"
                                      << "10.20.30.40";
        QTest::newRow("padded five") << "1.3.2.4.1        "
                                     << "1.3"
                                     << "1.3.2.4";
        QTest::newRow("padded four") << "1.3.2.4   "
                                     << "1.3"
                                     << "1.3.2";
        // Positions after the first dot count in the trimmed remainders, so a space after a dot
        // shortens the result by one character.
        QTest::newRow("space after a dot") << "1. 3.2.4.1"
                                           << "1."
                                           << "1. 3.2.";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void unitAndLessonKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, unitKey);
        QFETCH(QString, lessonKey);
        QCOMPARE(keys::unitKeyFromKey(key), unitKey);
        QCOMPARE(keys::lessonKeyFromKey(key), lessonKey);
    }
};

QTEST_GUILESS_MAIN(TestItemKeys)
#include "tst_itemkeys.moc"
