/*
 * Checks the conversions of text and variants to integers, flags, single-precision numbers and
 * text, along with the rounding and space trimming. Most tests are table-driven: Qt Test runs a
 * slot ending in _data first, then calls the slot of the same name once per row. Rows with an
 * error column pair an input with the expected error number and value, and errorOf turns a thrown
 * AutomationError into that number, so success and failure are compared alike. In these tables 6
 * goes with numbers outside the target range and 13 with input that cannot be read as the target
 * type.
 */
#include "platform/Conversions.h"

#include <tallyboard/AutomationError.h>

#include <QDateTime>
#include <QtTest>

using namespace tallyboard;

// Runs a conversion and returns its error number, 0 when it succeeded; value receives the result.
template <typename Result, typename Convert> int errorOf(Convert convert, Result& value)
{
    try {
        // The assignment happens only if convert returns. After a throw, value keeps what the
        // caller put there, which is why failing rows expect the starting 0 or false.
        value = convert();
        return 0;
    } catch (const AutomationError& error) {
        // Only AutomationError becomes a number; an exception of another type leaves this
        // function.
        return error.number();
    }
}

// Qt Test treats private slots as tests, so a helper belongs outside this section.
class TestConversions : public QObject {
    Q_OBJECT

private slots:
    void roundsHalvesToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("0.5") << 0.5 << 0.0;
        QTest::newRow("1.5") << 1.5 << 2.0;
        QTest::newRow("2.5") << 2.5 << 2.0;
        // Just above the tie, so it goes to 3 while 2.5 goes to 2: evenness decides exact halves
        // only.
        QTest::newRow("2.500001") << 2.500001 << 3.0;
        QTest::newRow("-1.5") << -1.5 << -2.0;
        QTest::newRow("-2.5") << -2.5 << -2.0;
        QTest::newRow("-2.6") << -2.6 << -3.0;
        QTest::newRow("7") << 7.0 << 7.0;
    }
    void roundsHalvesToEven()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(roundHalfEven(value), rounded);
    }

    void integerOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("value");
        QTest::newRow("whole") << "12" << 0 << 12;
        QTest::newRow("half down to even") << "12.5" << 0 << 12;
        QTest::newRow("half up to even") << "13.5" << 0 << 14;
        QTest::newRow("negative half") << "-12.5" << 0 << -12;
        QTest::newRow("plus sign") << "+7" << 0 << 7;
        QTest::newRow("surrounding spaces") << "  3 " << 0 << 3;
        QTest::newRow("fraction only") << ".6" << 0 << 1;
        QTest::newRow("trailing point") << "5." << 0 << 5;
        QTest::newRow("exponent") << "1.5e2" << 0 << 150;
        QTest::newRow("largest") << "32767" << 0 << 32767;
        QTest::newRow("smallest") << "-32768" << 0 << -32768;
        // Rounding comes before the range check: -32768.5 lies between -32769 and -32768, and the
        // even one, -32768, fits. The next row is the opposite case, where 32767.5 rounds to 32768
        // and overflows.
        QTest::newRow("rounds into range") << "-32768.5" << 0 << -32768;
        QTest::newRow("rounds out of range") << "32767.5" << 6 << 0;
        QTest::newRow("too small") << "-32769" << 6 << 0;
        QTest::newRow("huge exponent") << "1e999" << 6 << 0;
        // A magnitude too small for a double counts as 0 and succeeds, unlike the overflow in the
        // row above.
        QTest::newRow("below the smallest double") << "-1e-999" << 0 << 0;
        // The text is "0.", 400 zeros and a 1, that is 1e-401, so the tiny value is reached
        // without an exponent.
        QTest::newRow("below the smallest double, written out")
            << QStringLiteral("0.%1").arg(QString(400, u'0')) + u'1' << 0 << 0;
        QTest::newRow("letters") << "abc" << 13 << 0;
        QTest::newRow("empty") << "" << 13 << 0;
        QTest::newRow("number then letters") << "12abc" << 13 << 0;
        QTest::newRow("comma decimal") << "1,5" << 13 << 0;
        QTest::newRow("space inside") << "1 2" << 13 << 0;
        // Only spaces may surround the number; a tab makes the text unreadable.
        QTest::newRow("tab around") << "\t4" << 13 << 0;
    }
    void integerOfText()
    {
        QFETCH(QString, text);
        QFETCH(int, error);
        QFETCH(int, value);
        qint16 result = 0;
        // A failed QCOMPARE returns from the slot, so the value is compared only once the error
        // number matches.
        QCOMPARE(errorOf([&] { return toInt16(text); }, result), error);
        QCOMPARE(int(result), value);
    }

    void integer32OfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("error");
        QTest::addColumn<qint32>("value");
        QTest::newRow("packed key") << "197121" << 0 << qint32(197121);
        QTest::newRow("largest") << "2147483647" << 0 << qint32(2147483647);
        QTest::newRow("half to even") << "0.5" << 0 << qint32(0);
        // One above the largest 32-bit value.
        QTest::newRow("too large") << "2147483648" << 6 << qint32(0);
        QTest::newRow("not a number") << "abc" << 13 << qint32(0);
    }
    void integer32OfText()
    {
        QFETCH(QString, text);
        QFETCH(int, error);
        QFETCH(qint32, value);
        qint32 result = 0;
        QCOMPARE(errorOf([&] { return toInt32(text); }, result), error);
        QCOMPARE(result, value);
    }

    void flagOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("value");
        QTest::newRow("True") << "True" << 0 << true;
        QTest::newRow("upper case") << "FALSE" << 0 << false;
        QTest::newRow("lower case") << "true" << 0 << true;
        QTest::newRow("one") << "1" << 0 << true;
        QTest::newRow("zero") << "0" << 0 << false;
        QTest::newRow("zero with fraction") << "0.0" << 0 << false;
        QTest::newRow("negative") << "-1" << 0 << true;
        // A flag is not limited to the 16-bit range: toInt16 would report 6 here, but any readable
        // nonzero number is true.
        QTest::newRow("beyond 16 bits") << "100000" << 0 << true;
        QTest::newRow("yes") << "yes" << 13 << false;
        QTest::newRow("empty") << "" << 13 << false;
    }
    void flagOfText()
    {
        QFETCH(QString, text);
        QFETCH(int, error);
        QFETCH(bool, value);
        bool result = false;
        QCOMPARE(errorOf([&] { return toFlag(text); }, result), error);
        QCOMPARE(result, value);
    }

    // Host objects hand numbers over as variants of any kind.
    void conversionsOfVariants()
    {
        qint16 small = 0;
        QCOMPARE(errorOf([] { return toInt16(QVariant(2.5)); }, small), 0);
        QCOMPARE(small, qint16(2));
        QCOMPARE(toInt16(QVariant(QStringLiteral("4"))), qint16(4));
        // True converts to -1, not 1.
        QCOMPARE(toInt16(QVariant(true)), qint16(-1));
        // An invalid variant counts as 0, whereas empty text gives error 13.
        QCOMPARE(toInt16(QVariant()), qint16(0));
        QCOMPARE(errorOf([] { return toInt16(QVariant(40000)); }, small), 6);
        QCOMPARE(errorOf([] { return toInt16(QVariant(QDateTime::currentDateTime())); }, small), 13);

        QCOMPARE(toInt32(QVariant(qlonglong(7260))), qint32(7260));
        QCOMPARE(toFlag(QVariant(0.0)), false);
        QCOMPARE(toFlag(QVariant(QStringLiteral("True"))), true);

        float single = 0;
        QCOMPARE(errorOf([] { return toSingle(QVariant(1234.5)); }, single), 0);
        // 1234.5 has an exact binary form, so narrowing it to float loses nothing.
        QCOMPARE(single, 1234.5f);
        QCOMPARE(toSingle(QVariant(QStringLiteral("-2.25"))), -2.25f);
        QCOMPARE(toSingle(QVariant()), 0.0f);
        // 1e39 fits a double but exceeds the largest float, about 3.4e38.
        QCOMPARE(errorOf([] { return toSingle(QVariant(1e39)); }, single), 6);
        QCOMPARE(errorOf([] { return toSingle(QVariant(QStringLiteral("left"))); }, single), 13);
        QCOMPARE(errorOf([] { return toSingle(QVariant(QVariantList())); }, single), 13);

        QCOMPARE(toText(QVariant(QStringLiteral(" a "))), QStringLiteral(" a "));
        QCOMPARE(toText(QVariant(12)), QStringLiteral("12"));
        QCOMPARE(toText(QVariant(-1.5)), QStringLiteral("-1.5"));
        // The capital matters: QVariant's own toString would give "true".
        QCOMPARE(toText(QVariant(true)), QStringLiteral("True"));
        QCOMPARE(toText(QVariant()), QString());
        QString text;
        QCOMPARE(errorOf([] { return toText(QVariant(QStringList{"a", "b"})); }, text), 13);
        QCOMPARE(errorOf([] { return toText(QVariant(QDateTime::currentDateTime())); }, text), 13);
    }

    void leadingNumberOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("value");
        QTest::newRow("whole") << "12" << 0 << 12;
        QTest::newRow("spaces around") << " 3 " << 0 << 3;
        // leadingNumber takes text without a leading number as 0, where toInt16 reports 13.
        QTest::newRow("empty") << "" << 0 << 0;
        QTest::newRow("letters after") << "7x" << 0 << 7;
        QTest::newRow("letters only") << "abc" << 0 << 0;
        // Spaces are skipped even between digits, so this reads as 12.
        QTest::newRow("spaces inside") << " 1 2 " << 0 << 12;
        QTest::newRow("negative half") << "-4.5" << 0 << -4;
        // Reading stops at the second point, leaving 1.5, which rounds to the even 2.
        QTest::newRow("half up to even") << "1.5.3" << 0 << 2;
        QTest::newRow("exponent") << "2.5e1x" << 0 << 25;
        // An exponent mark without digits is not part of the number, so 3 remains.
        QTest::newRow("exponent without digits") << "3e" << 0 << 3;
        QTest::newRow("exponent sign without digits") << "3e+" << 0 << 3;
        QTest::newRow("sign only") << "-" << 0 << 0;
        QTest::newRow("point only") << "." << 0 << 0;
        QTest::newRow("fraction only") << ".7" << 0 << 1;
        QTest::newRow("no hexadecimal") << "0x10" << 0 << 0;
        // Lenient reading still keeps the 16-bit limit: 40000 is above 32767.
        QTest::newRow("beyond 16 bits") << "40000" << 6 << 0;
        QTest::newRow("huge exponent") << "1e999" << 6 << 0;
        QTest::newRow("tiny exponent") << "1e-999x" << 0 << 0;
    }
    void leadingNumberOfText()
    {
        QFETCH(QString, text);
        QFETCH(int, error);
        QFETCH(int, value);
        qint16 result = 0;
        QCOMPARE(errorOf([&] { return leadingNumber(text); }, result), error);
        QCOMPARE(int(result), value);
    }

    void trimsSpacesOnly()
    {
        QCOMPARE(trimSpaces(QStringLiteral("  a b  ")), QStringLiteral("a b"));
        // Only the final space goes; the tabs stay, including the one the space had followed.
        QCOMPARE(trimSpaces(QStringLiteral("\ta\t ")), QStringLiteral("\ta\t"));
        QCOMPARE(trimSpaces(QStringLiteral("   ")), QString());
    }
};

// The guiless main creates a QCoreApplication, so the tests need no display. The moc include after
// it is required because a Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestConversions)
#include "tst_conversions.moc"
