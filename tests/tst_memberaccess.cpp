/*
 * Checks reading, writing and calling members of a QObject by name, through the free functions
 * readMember, writeMember and callMember and through the reusable Member and Method objects. The
 * tests act on two small record classes whose start values and return values are known, then look
 * at the record directly to see what really happened. Failures must arrive as AutomationError with
 * a given number, and a failed access must leave the record as it was.
 */
#include "ErrorOf.h"
#include "platform/MemberAccess.h"

#include <tallyboard/AutomationError.h>

#include <QDateTime>
#include <QPoint>
#include <QTest>

#include <functional>
#include <optional>

using namespace tallyboard;
using namespace tallyboard::testing;

namespace {

// Stands in for a host object reached only by member names.
class LessonRecord : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Count READ count WRITE setCount)
    Q_PROPERTY(QString Title READ title WRITE setTitle)
    Q_PROPERTY(double Ratio READ ratio WRITE setRatio)
    Q_PROPERTY(QDateTime Due READ due WRITE setDue)
    Q_PROPERTY(bool Done READ done WRITE setDone)
    Q_PROPERTY(int Version READ version)

public:
    int count() const { return m_count; }
    void setCount(int count) { m_count = count; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    double ratio() const { return m_ratio; }
    void setRatio(double ratio) { m_ratio = ratio; }
    QDateTime due() const { return m_due; }
    void setDue(const QDateTime& due) { m_due = due; }
    bool done() const { return m_done; }
    void setDone(bool done) { m_done = done; }
    // The property has no WRITE function, which makes it the read-only case: reading gives 3 and
    // writing must fail.
    int version() const { return 3; }

    // The parameter is a short, so callers passing an int or text depend on conversion. The value
    // received is stored before the comparison with m_seconds (40), which lets a test see both
    // that the call ran and what it was given: 30 returns true, 45 returns false.
    Q_INVOKABLE bool Completed(short MinSeconds)
    {
        m_lastMinSeconds = MinSeconds;
        return m_seconds >= MinSeconds;
    }
    Q_INVOKABLE QString Describe(const QString& prefix, int times) const { return prefix.repeated(times); }
    // Returns nothing, so a call by name must give back an invalid QVariant; the effect shows in
    // the count going from 7 to 0.
    Q_INVOKABLE void Reset() { m_count = 0; }
    // Throws from inside an invoked method, to show that the exception passes through the call by
    // name with its number and text intact.
    Q_INVOKABLE void Refuse() { throw AutomationError(AutomationError::InvalidArgument, lockedMessage()); }

    static QString lockedMessage() { return QStringLiteral("The lesson is locked"); }

    // The tests compare against these start values, so changing one means changing the expected
    // values in the tables as well.
    int m_count = 7;
    QString m_title = QStringLiteral("Greetings");
    double m_ratio = 0.25;
    QDateTime m_due = QDateTime(QDate(2024, 3, 1), QTime(9, 30), Qt::UTC);
    bool m_done = false;
    int m_seconds = 40;
    // Empty until Completed has run, so an empty value proves that a rejected call never reached
    // the method.
    std::optional<short> m_lastMinSeconds;
};

} // namespace

// Another class with a Title of its own, at another property index.
class UnitRecord : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Number MEMBER m_number)
    Q_PROPERTY(QString Title MEMBER m_title)

public:
    // Takes the same arguments as Describe in LessonRecord but gives another result: "ab" and 2
    // make "ab2" here and "abab" there. The result therefore tells which class's method was
    // called.
    Q_INVOKABLE QString Describe(const QString& prefix, int times) const { return prefix + QString::number(times); }

    int m_number = 3;
    QString m_title = QStringLiteral("Unit three");
};

class TestMemberAccess : public QObject {
    Q_OBJECT

private slots:
    void readsProperties_data();
    void readsProperties();
    void writesProperties_data();
    void writesProperties();
    void callsInvokables();
    void failures_data();
    void failures();
    void failedWritesLeaveTheObjectAlone_data();
    void failedWritesLeaveTheObjectAlone();
    void errorsOfTheInvokedMethodPropagate();
    void aMemberFollowsTheClassOfEachObject();
};

void TestMemberAccess::readsProperties_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("expected");

    // The expected values are the start values of a fresh LessonRecord, and their types matter as
    // much as the values.
    QTest::newRow("int") << QByteArray("Count") << QVariant(7);
    QTest::newRow("text") << QByteArray("Title") << QVariant(QStringLiteral("Greetings"));
    QTest::newRow("double") << QByteArray("Ratio") << QVariant(0.25);
    QTest::newRow("date") << QByteArray("Due")
                          << QVariant(QDateTime(QDate(2024, 3, 1), QTime(9, 30), Qt::UTC));
    QTest::newRow("bool") << QByteArray("Done") << QVariant(false);
    QTest::newRow("read-only") << QByteArray("Version") << QVariant(3);
}

void TestMemberAccess::readsProperties()
{
    QFETCH(QByteArray, name);
    QFETCH(QVariant, expected);

    LessonRecord record;
    const QVariant value = readMember(&record, name.constData());
    // The types are compared first because QVariant can treat numbers of different types as equal,
    // so an int 3 and a double 3.0 would pass the value check alone.
    QCOMPARE(value.metaType(), expected.metaType());
    QCOMPARE(value, expected);
}

void TestMemberAccess::writesProperties_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("int") << QByteArray("Count") << QVariant(12) << QVariant(12);
    // The value written may differ in type from the property. The expected column holds the
    // property's own type, so the text "42" must come back as the int 42.
    QTest::newRow("number text to int")
        << QByteArray("Count") << QVariant(QStringLiteral("42")) << QVariant(42);
    QTest::newRow("text") << QByteArray("Title") << QVariant(QStringLiteral("Farewells"))
                          << QVariant(QStringLiteral("Farewells"));
    QTest::newRow("int to double") << QByteArray("Ratio") << QVariant(2) << QVariant(2.0);
    QTest::newRow("number text to double")
        << QByteArray("Ratio") << QVariant(QStringLiteral("0.5")) << QVariant(0.5);
    const QDateTime due(QDate(2025, 1, 31), QTime(18, 0), Qt::UTC);
    QTest::newRow("date") << QByteArray("Due") << QVariant(due) << QVariant(due);
    QTest::newRow("bool") << QByteArray("Done") << QVariant(true) << QVariant(true);
}

void TestMemberAccess::writesProperties()
{
    QFETCH(QByteArray, name);
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);

    LessonRecord record;
    writeMember(&record, name.constData(), value);
    // Read back through Qt's own property() and not through readMember, so a fault shared by
    // reading and writing cannot hide itself.
    QCOMPARE(record.property(name.constData()), expected);
    // QObject::setProperty with an undeclared name adds a dynamic property to the object. An empty
    // list shows that the value went to the declared property.
    QVERIFY(record.dynamicPropertyNames().isEmpty());
}

void TestMemberAccess::callsInvokables()
{
    LessonRecord record;

    QCOMPARE(callMember(&record, "Completed", {30}), QVariant(true));
    // The fallback of -1 makes the comparison fail if the method was never called.
    QCOMPARE(record.m_lastMinSeconds.value_or(-1), short(30));
    // Text converts to the short parameter: "45" arrives as 45, and since 40 is less than 45 the
    // result is false.
    QCOMPARE(callMember(&record, "Completed", {QStringLiteral("45")}), QVariant(false));
    QCOMPARE(record.m_lastMinSeconds.value_or(-1), short(45));

    QCOMPARE(callMember(&record, "Describe", {QStringLiteral("ab"), 3}), QVariant(QStringLiteral("ababab")));

    const QVariant nothing = callMember(&record, "Reset");
    QVERIFY(!nothing.isValid());
    QCOMPARE(record.count(), 0);
}

void TestMemberAccess::failures_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("nullObject");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<qint32>("number");

    // Copied into qint32 because the data added to a row must have exactly the type of its column.
    const qint32 missing = AutomationError::MemberNotSupported;
    const qint32 noObject = AutomationError::ObjectRequired;
    const qint32 mismatch = AutomationError::TypeMismatch;
    const QString abc = QStringLiteral("abc");

    QTest::newRow("read missing") << "read" << false << QByteArray("Score") << QVariantList{} << missing;
    // Properties and methods are looked up separately: a method's name cannot be read, and a
    // property's name cannot be called.
    QTest::newRow("read a method") << "read" << false << QByteArray("Reset") << QVariantList{} << missing;
    QTest::newRow("write missing") << "write" << false << QByteArray("Score") << QVariantList{1} << missing;
    QTest::newRow("write read-only") << "write" << false << QByteArray("Version") << QVariantList{4}
                                     << missing;
    QTest::newRow("call missing") << "call" << false << QByteArray("Finish") << QVariantList{} << missing;
    QTest::newRow("call a property") << "call" << false << QByteArray("Count") << QVariantList{} << missing;
    // A wrong number of arguments is reported like an unknown name, not as a type mismatch.
    QTest::newRow("call with too few arguments")
        << "call" << false << QByteArray("Completed") << QVariantList{} << missing;
    QTest::newRow("call with too many arguments")
        << "call" << false << QByteArray("Completed") << QVariantList{1, 2} << missing;

    // These names exist in LessonRecord, so the null object is the sole cause of the failure.
    QTest::newRow("read of null") << "read" << true << QByteArray("Count") << QVariantList{} << noObject;
    QTest::newRow("write of null") << "write" << true << QByteArray("Count") << QVariantList{1} << noObject;
    QTest::newRow("call of null") << "call" << true << QByteArray("Reset") << QVariantList{} << noObject;

    QTest::newRow("text to int") << "write" << false << QByteArray("Count") << QVariantList{abc} << mismatch;
    QTest::newRow("text to double") << "write" << false << QByteArray("Ratio") << QVariantList{abc}
                                    << mismatch;
    QTest::newRow("text to date") << "write" << false << QByteArray("Due") << QVariantList{abc} << mismatch;
    // QPoint has no conversion to int, so this covers a value of an unrelated type, beside text
    // that merely fails to parse.
    QTest::newRow("point to int") << "write" << false << QByteArray("Count") << QVariantList{QPoint(1, 2)}
                                  << mismatch;
    QTest::newRow("text to short argument")
        << "call" << false << QByteArray("Completed") << QVariantList{abc} << mismatch;
    // The first "abc" fits the QString parameter; the second one cannot become an int and causes
    // the mismatch.
    QTest::newRow("text to int argument")
        << "call" << false << QByteArray("Describe") << QVariantList{abc, abc} << mismatch;
}

void TestMemberAccess::failures()
{
    QFETCH(QString, operation);
    QFETCH(bool, nullObject);
    QFETCH(QByteArray, name);
    QFETCH(QVariantList, values);
    QFETCH(qint32, number);

    LessonRecord record;
    QObject* object = nullObject ? nullptr : &record;
    const char* member = name.constData();
    // A single row format serves the three operations: a write uses the first entry of values, a
    // call passes the whole list, and a read ignores it.
    const int thrown = errorOf([&] {
        if (operation == QLatin1String("read"))
            readMember(object, member);
        else if (operation == QLatin1String("write"))
            writeMember(object, member, values.value(0));
        else
            callMember(object, member, values);
    });
    QCOMPARE(thrown, number);
    // The record exists even in the rows that pass a null object. In the rows that name Completed,
    // this shows that the arguments were rejected before the method ran.
    QVERIFY(!record.m_lastMinSeconds.has_value());
}

void TestMemberAccess::failedWritesLeaveTheObjectAlone_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("missing member") << QByteArray("Score") << QVariant(5);
    QTest::newRow("read-only member") << QByteArray("Version") << QVariant(4);
    QTest::newRow("value of the wrong kind") << QByteArray("Count") << QVariant(QStringLiteral("abc"));
}

void TestMemberAccess::failedWritesLeaveTheObjectAlone()
{
    QFETCH(QByteArray, name);
    QFETCH(QVariant, value);

    LessonRecord record;
    // For "Score" this is an invalid QVariant, since no such property exists, and it must still be
    // invalid after the failed write.
    const QVariant before = record.property(name.constData());
    QVERIFY(errorOf([&] { writeMember(&record, name.constData(), value); }) != 0);

    // Checked apart from the value, because a failed write could otherwise leave a dynamic
    // property named "Score" or the like behind.
    QVERIFY(record.dynamicPropertyNames().isEmpty());
    QCOMPARE(record.property(name.constData()), before);
    QCOMPARE(record.count(), 7);
}

void TestMemberAccess::errorsOfTheInvokedMethodPropagate()
{
    LessonRecord record;
    // Caught by hand because the description is checked along with the number. If the call
    // returned normally, QFAIL would end the test.
    try {
        callMember(&record, "Refuse");
        QFAIL("the call returned");
    } catch (const AutomationError& error) {
        QCOMPARE(error.number(), qint32(AutomationError::InvalidArgument));
        QCOMPARE(error.description(), LessonRecord::lockedMessage());
    }
}


// A member keeps the index of the last class it met, so objects of classes taken in turn must
// each be read through their own.
void TestMemberAccess::aMemberFollowsTheClassOfEachObject()
{
    const Member title("Title");
    LessonRecord lesson;
    lesson.setTitle(QStringLiteral("Greetings"));
    UnitRecord unit;
    QCOMPARE(title.read(&lesson).toString(), QStringLiteral("Greetings"));
    QCOMPARE(title.read(&unit).toString(), QStringLiteral("Unit three"));
    title.write(&lesson, QStringLiteral("Farewells"));
    QCOMPARE(lesson.title(), QStringLiteral("Farewells"));
    // The unit is read again after a write to the lesson, so the one Member has to switch class in
    // both directions.
    QCOMPARE(title.read(&unit).toString(), QStringLiteral("Unit three"));

    const Member count("Count");
    QCOMPARE(count.read(&lesson).toInt(), lesson.count());
    // Count is the first property LessonRecord declares and Number the first in UnitRecord, so an
    // index kept from the lesson would return 3 here instead of failing.
    QCOMPARE(errorOf([&] { count.read(&unit); }), qint32(AutomationError::MemberNotSupported));
    QCOMPARE(errorOf([&] { count.read(nullptr); }), qint32(AutomationError::ObjectRequired));
    QCOMPARE(errorOf([&] { Member("Version").write(&lesson, 2); }), qint32(AutomationError::MemberNotSupported));

    // Methods the same way, with the arguments converted as callMember converts them.
    const Method describe("Describe", 2);
    // Describe is the second invokable method of LessonRecord but the first of UnitRecord, so the
    // calls alternate between the classes to show that the method is found anew. The text "2"
    // converts to the int parameter.
    QCOMPARE(describe.call(&lesson, {QStringLiteral("ab"), QStringLiteral("2")}), QVariant(QStringLiteral("abab")));
    QCOMPARE(describe.call(&unit, {QStringLiteral("ab"), 2}), QVariant(QStringLiteral("ab2")));
    QCOMPARE(describe.call(&lesson, {QStringLiteral("c"), 3}), QVariant(QStringLiteral("ccc")));
    const Method completed("Completed", 1);
    QCOMPARE(completed.call(&lesson, {qint16(45)}), QVariant(false));
    // The qint16 arrives unchanged, and the two failing calls further down must fail before they
    // reach the method.
    QCOMPARE(lesson.m_lastMinSeconds, std::optional<short>(45));
    QCOMPARE(errorOf([&] { completed.call(&unit, {qint16(45)}); }), qint32(AutomationError::MemberNotSupported));
    // The object was made for one argument, so an empty list fails as an unsupported member.
    QCOMPARE(errorOf([&] { completed.call(&lesson, {}); }), qint32(AutomationError::MemberNotSupported));
    QCOMPARE(errorOf([&] { completed.call(&lesson, {QStringLiteral("soon")}); }), qint32(AutomationError::TypeMismatch));
}

// The main function creates a QCoreApplication, which is enough because nothing here draws or
// needs a screen. The moc file is included below since the Q_OBJECT classes are declared in this
// source file.
QTEST_GUILESS_MAIN(TestMemberAccess)
#include "tst_memberaccess.moc"
