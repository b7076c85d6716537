/*
 * Exercises the reading of JSON courses: what an accepted text turns into, how a refused one is
 * described, and whether two routes to a course agree. The helpers flatten items and failures into
 * strings, so a table row can hold a whole expected result and one comparison covers success and
 * failure alike. The tables for good, faulty and borderline texts each go through readCourse and
 * readCourseDocument, and the two outcomes have to be equal. The later tests cover local time,
 * minutes derived from seconds, reading from disk, and the numbering of the sample course.
 */
#include "CourseFile.h"
#include "PlainCourseText.h"
#include "TestFiles.h"

#include <tallyboard/AutomationError.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using namespace tallyboard;
using namespace tallyboard::host;

namespace {

// Passed as the file name wherever a text is read without a file. Failure descriptions are
// searched for it, and both readers get the same name so that their descriptions can be equal.
const QString FileName = QStringLiteral("spanish-course.json");

// An item's members in property order, "|" between them; a LastDate in local time, "never" for none.
QString summary(const MenuItem& item)
{
    // An invalid QDateTime prints as an empty string, which would be hard to tell from a lost
    // field, so a missing date gets a word of its own.
    const QString date =
        item.LastDate().isValid() ? item.LastDate().toString(Qt::ISODate) : QStringLiteral("never");
    // QString::number writes a double with six significant digits, so 95.5 stays "95.5" but two
    // very large TotalSeconds values could print alike. Expected strings have to be written in
    // that form.
    return QStringList{item.ToolId(),
                       QString::number(item.IndexKey()),
                       QString::number(item.ItemType()),
                       item.Title(),
                       QString::number(item.TotalSeconds()),
                       date,
                       item.Entered() ? QStringLiteral("true") : QStringLiteral("false"),
                       QString::number(item.TotalMinutes())}
        .join(QLatin1Char('|'));
}

// Positions in the collection run from 1 to Count(). The cast result is dereferenced unchecked, so
// the collection has to hold nothing but MenuItem objects.
QStringList summaries(const MenuCollection& items)
{
    // An empty collection skips the loop and gives an empty list, which is what the "no items" row
    // expects.
    QStringList lines;
    for (int position = 1; position <= items.Count(); ++position)
        lines.append(summary(*qobject_cast<MenuItem*>(items.Item(position))));
    return lines;
}

// Puts the given text between the brackets of "items" without looking at it. Callers separate
// several items with commas themselves and can pass broken text on purpose. The result ends in
// "]}", which the "cut short" row relies on when it chops two bytes.
QByteArray course(const QByteArray& items)
{
    return R"({"title": "Spanish for Beginners", "items": [)" + items + "]}";
}

// What a reading gives: the title and every item, or the failure's number and description.
QString outcome(Course (*read)(const QByteArray&, const QString&), const QByteArray& json)
{
    // Only AutomationError is turned into text. Any other exception leaves this function, so it
    // can't pass for an ordinary refusal.
    try {
        const Course course = read(json, FileName);
        // The title forms the first line and each item one more, so a difference in title, item
        // count, order or member shows up in the comparison.
        return (QStringList{course.title} + summaries(*course.items)).join(QLatin1Char('\n'));
    } catch (const AutomationError& error) {
        // The description is kept word for word. Two readers that refuse the same text for
        // different reasons therefore give different outcomes.
        return QStringLiteral("error %1: %2").arg(error.number()).arg(error.description());
    }
}

// readCourse's own reading of the plain form takes the text.
bool readPlain(const QByteArray& json)
{
    // The names known at the top level besides the array, which is passed separately as "items". A
    // text with another name, such as "x" inside an item, is not taken.
    const std::array<QLatin1String, 1> top = {QLatin1String("title")};
    // The array size has to match the number of names. A larger size would compile and leave empty
    // names at the end.
    const std::array<QLatin1String, 8> item = {
        QLatin1String("IndexKey"), QLatin1String("ToolId"),       QLatin1String("Title"),
        QLatin1String("ItemType"), QLatin1String("TotalSeconds"), QLatin1String("LastDate"),
        QLatin1String("Entered"),  QLatin1String("TotalMinutes")};
    // Only whether there is a result counts here. An empty optional means that the text is left to
    // the document reader, not that the course is faulty.
    return readPlainCourseText(json, top, QLatin1String("items"), item).has_value();
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data, and runs the test once
// for every row it adds. The values streamed into a row must follow the order and types of the
// addColumn calls.
class TestCourseFile : public QObject {
    Q_OBJECT

private slots:
    void readsItems_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no items") << course("") << QStringList();
        QTest::newRow("required members only, defaults for the rest")
            << course(R"({"ToolId": "1.3.2.1", "ItemType": 2, "Title": "Vocabulary"})")
            << QStringList{"1.3.2.1|196609|2|Vocabulary|0|never|false|0"};
        // Given values win over derived ones. The ToolId would give 196609 and 95.5 seconds would
        // give 1 minute, but 7 and 40 are kept.
        QTest::newRow("every member given")
            << course(R"({"IndexKey": 7, "ToolId": "1.3.2.1", "Title": "Vocabulary", "ItemType": 2,
                          "TotalSeconds": 95.5, "LastDate": "2026-11-02T18:30:00", "Entered": true,
                          "TotalMinutes": 40})")
            << QStringList{"1.3.2.1|7|2|Vocabulary|95.5|2026-11-02T18:30:00|true|40"};
        QTest::newRow("IndexKey from unit and last component")
            << course(R"({"ToolId": "1.3", "ItemType": 1, "Title": "Unit 3"},
                         {"ToolId": "1.3.2", "ItemType": 0, "Title": "Lesson 2"},
                         {"ToolId": "1.255.0.4", "ItemType": 2, "Title": "Culture note"},
                         {"ToolId": "2.0.0", "ItemType": 0, "Title": "Intro"})")
            << QStringList{"1.3|196611|1|Unit 3|0|never|false|0", "1.3.2|196610|0|Lesson 2|0|never|false|0",
                           "1.255.0.4|16711684|2|Culture note|0|never|false|0",
                           "2.0.0|0|0|Intro|0|never|false|0"};
        // "welcome" has no numeric components to derive a key from, so the item is only acceptable
        // because it brings its own IndexKey, which may be negative.
        QTest::newRow("IndexKey given for a key that gives none")
            << course(R"({"ToolId": "welcome", "ItemType": 2, "Title": "Welcome", "IndexKey": -1})")
            << QStringList{"welcome|-1|2|Welcome|0|never|false|0"};
        // Minutes are cut, not rounded: 59.99 seconds give 0, 60 give 1, and 179.5, just short of
        // three minutes, give 2.
        QTest::newRow("TotalMinutes drops the remainder")
            << course(R"({"ToolId": "1.1.1.1", "ItemType": 2, "Title": "a", "TotalSeconds": 59.99},
                         {"ToolId": "1.1.1.2", "ItemType": 2, "Title": "b", "TotalSeconds": 60},
                         {"ToolId": "1.1.1.3", "ItemType": 2, "Title": "c", "TotalSeconds": 179.5})")
            << QStringList{"1.1.1.1|65537|2|a|59.99|never|false|0", "1.1.1.2|65538|2|b|60|never|false|1",
                           "1.1.1.3|65539|2|c|179.5|never|false|2"};
        // What counts is the value, not the spelling: 1.0 is a whole number, while the 2.5 among
        // the faulty courses is not.
        QTest::newRow("whole number written with a fraction part")
            << course(R"({"ToolId": "1.1", "ItemType": 1.0, "Title": "Unit 1"})")
            << QStringList{"1.1|65537|1|Unit 1|0|never|false|0"};
        // "1.2" stays ahead of "1.1", so items aren't sorted by key. An empty title is accepted,
        // unlike a missing one or null.
        QTest::newRow("order kept, empty title")
            << course(R"({"ToolId": "1.2", "ItemType": 1, "Title": ""},
                         {"ToolId": "1.1", "ItemType": 1, "Title": "Hola"})")
            << QStringList{"1.2|131074|1||0|never|false|0", "1.1|65537|1|Hola|0|never|false|0"};
    }
    void readsItems()
    {
        // The names given to QFETCH must match the column names set up in the data slot.
        QFETCH(QByteArray, json);
        QFETCH(QStringList, expected);
        const Course read = readCourse(json, FileName);
        QCOMPARE(read.title, QStringLiteral("Spanish for Beginners"));
        // A failed check returns from the test, so the pointer isn't dereferenced below if there
        // is no collection.
        QVERIFY(read.items);
        QCOMPARE(summaries(*read.items), expected);
        // Repeats the reading through the document route alone, so a row checks that route without
        // expected values of its own.
        QCOMPARE(outcome(readCourseDocument, json), outcome(readCourse, json));
    }

    // In these rows 13 goes with a value that doesn't fit its member's type, including fractions,
    // unreadable dates and whole numbers too big for IndexKey. 5 goes with the other faults:
    // broken JSON, and members that are missing, unknown, repeated or out of range. The words are
    // fragments that the description has to contain.
    void refusesFaultyCourses_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("words");
        // A sound item ending in a comma, put in front of a faulty one. The fault then sits at
        // position 2, which shows that the description counts items from 1 and names the right
        // one.
        const QByteArray unit = R"({"ToolId": "1.1", "ItemType": 1, "Title": "Unit 1"}, )";

        QTest::newRow("not JSON") << QByteArray(R"({"title": "x", "items": [)") << 5 << QStringList{"JSON"};
        QTest::newRow("empty file") << QByteArray() << 5 << QStringList{"JSON"};
        QTest::newRow("not an object") << QByteArray("[]") << 13 << QStringList{"object"};
        QTest::newRow("title missing")
            << QByteArray(R"({"items": []})") << 5 << QStringList{"\"title\"", "missing"};
        QTest::newRow("title a number")
            << QByteArray(R"({"title": 3, "items": []})") << 13 << QStringList{"\"title\"", "text"};
        QTest::newRow("items missing")
            << QByteArray(R"({"title": "x"})") << 5 << QStringList{"\"items\"", "missing"};
        QTest::newRow("items an object")
            << QByteArray(R"({"title": "x", "items": {}})") << 13 << QStringList{"\"items\"", "array"};
        QTest::newRow("unknown course member") << QByteArray(R"({"title": "x", "items": [], "author": "me"})")
                                               << 5 << QStringList{"unknown", "\"author\""};
        QTest::newRow("item not an object")
            << course(unit + R"("1.1.1")") << 13 << QStringList{"item 2", "object"};
        QTest::newRow("ToolId missing") << course(unit + R"({"ItemType": 0, "Title": "Lesson"})") << 5
                                        << QStringList{"item 2", "\"ToolId\"", "missing"};
        QTest::newRow("ToolId a number") << course(unit + R"({"ToolId": 1.1, "ItemType": 0, "Title": "L"})")
                                         << 13 << QStringList{"item 2", "\"ToolId\"", "text"};
        // IndexKey is given so that no key has to be derived from the empty ToolId. The refusal
        // must come from the ToolId itself.
        QTest::newRow("ToolId empty")
            << course(R"({"ToolId": "", "ItemType": 0, "Title": "L", "IndexKey": 1})") << 5
            << QStringList{"item 1", "\"ToolId\""};
        QTest::newRow("ItemType missing") << course(unit + R"({"ToolId": "1.1.1", "Title": "Lesson"})") << 5
                                          << QStringList{"item 2", "\"1.1.1\"", "\"ItemType\"", "missing"};
        QTest::newRow("ItemType a fraction")
            << course(unit + R"({"ToolId": "1.1.1", "ItemType": 2.5, "Title": "L"})") << 13
            << QStringList{"item 2", "\"1.1.1\"", "\"ItemType\"", "2.5"};
        QTest::newRow("ItemType text") << course(R"({"ToolId": "1.1", "ItemType": "1", "Title": "Unit"})")
                                       << 13 << QStringList{"item 1", "\"1.1\"", "\"ItemType\""};
        QTest::newRow("Title missing") << course(R"({"ToolId": "1.1", "ItemType": 1})") << 5
                                       << QStringList{"item 1", "\"1.1\"", "\"Title\"", "missing"};
        QTest::newRow("Title null") << course(R"({"ToolId": "1.1", "ItemType": 1, "Title": null})") << 13
                                    << QStringList{"\"1.1\"", "\"Title\"", "null"};
        // 4294967296 is 2 to the power of 32, so cutting it to 32 bits would leave a
        // harmless-looking 0. It has to be refused instead.
        QTest::newRow("IndexKey past 32 bits")
            << course(R"({"ToolId": "1.1", "ItemType": 1, "Title": "U", "IndexKey": 4294967296})") << 13
            << QStringList{"\"1.1\"", "\"IndexKey\""};
        QTest::newRow("TotalSeconds text")
            << course(R"({"ToolId": "1.1", "ItemType": 1, "Title": "U", "TotalSeconds": "95"})") << 13
            << QStringList{"\"1.1\"", "\"TotalSeconds\"", "number"};
        QTest::newRow("TotalSeconds negative")
            << course(R"({"ToolId": "1.1", "ItemType": 1, "Title": "U", "TotalSeconds": -1})") << 5
            << QStringList{"\"1.1\"", "\"TotalSeconds\"", "negative"};
        // 2147483648 is one more than the largest value allowed. This limit is a matter of range
        // and gives 5, whereas an oversized IndexKey gives 13.
        QTest::newRow("TotalSeconds past 32 bits")
            << course(R"({"ToolId": "1.1", "ItemType": 1, "Title": "U", "TotalSeconds": 2147483648})") << 5
            << QStringList{"\"1.1\"", "\"TotalSeconds\"", "at most 2147483647"};
        // 1e300 is a finite double and valid JSON, so only the range check can stop it before
        // minutes are worked out from it.
        QTest::newRow("TotalSeconds too many minutes")
            << course(R"({"ToolId": "1.1", "ItemType": 1, "Title": "U", "TotalSeconds": 1e300})") << 5
            << QStringList{"\"1.1\"", "\"TotalSeconds\""};
        QTest::newRow("TotalMinutes a fraction")
            << course(R"({"ToolId": "1.1", "ItemType": 1, "Title": "U", "TotalMinutes": 1.5})") << 13
            << QStringList{"\"1.1\"", "\"TotalMinutes\""};
        QTest::newRow("Entered a number")
            << course(R"({"ToolId": "1.1", "ItemType": 1, "Title": "U", "Entered": 1})") << 13
            << QStringList{"\"1.1\"", "\"Entered\""};
        QTest::newRow("LastDate not a date")
            << course(R"({"ToolId": "1.1", "ItemType": 1, "Title": "U", "LastDate": "yesterday"})") << 13
            << QStringList{"\"1.1\"", "\"LastDate\"", "yesterday"};
        // A date alone is not enough; the time of day has to be there too.
        QTest::newRow("LastDate without a time")
            << course(R"({"ToolId": "1.1", "ItemType": 1, "Title": "U", "LastDate": "2026-11-02"})") << 13
            << QStringList{"\"1.1\"", "\"LastDate\""};
        // Well formed, but February has no 30th day. The date must be refused, not moved into
        // March.
        QTest::newRow("LastDate impossible")
            << course(R"({"ToolId": "1.1", "ItemType": 1, "Title": "U", "LastDate": "2026-02-30T10:00:00"})")
            << 13 << QStringList{"\"1.1\"", "\"LastDate\""};
        QTest::newRow("unknown item member")
            << course(unit + R"({"ToolId": "1.1.1", "ItemType": 0, "Title": "L", "Titel": "L"})") << 5
            << QStringList{"item 2", "\"1.1.1\"", "unknown", "\"Titel\""};
        // Names are compared with their case. "itemType" is unknown even though the correctly
        // spelt member stands beside it.
        QTest::newRow("member name in another case")
            << course(R"({"ToolId": "1.1", "itemType": 1, "ItemType": 1, "Title": "U"})") << 5
            << QStringList{"item 1", "\"itemType\""};
        // Chopping two bytes takes the comma and space off the sound item, so it can stand last as
        // a repeat of the first. The description has to name both places, item 3 and item 1.
        QTest::newRow("repeated ToolId")
            << course(unit + R"({"ToolId": "1.1.1", "ItemType": 0, "Title": "L"}, )" + unit.chopped(2)) << 5
            << QStringList{"item 3", "\"1.1\"", "item 1"};
        // 9 is a whole number and passes the type check, so the failure is 5 and not 13.
        QTest::newRow("ItemType not a kind of item")
            << course(unit + R"({"ToolId": "1.1.1", "ItemType": 9, "Title": "L"})") << 5
            << QStringList{"item 2", "\"1.1.1\"", "\"ItemType\"", "9"};
        // QJsonDocument would take the last of a repeated member in silence, in either order.
        QTest::newRow("member given twice, the later refused")
            << course(unit + R"({"ToolId": "1.1.1", "ItemType": 0, "Title": "L", "Title": "M"})") << 5
            << QStringList{"item 2", "\"1.1.1\"", "\"Title\"", "twice"};
        QTest::newRow("member given twice, once escaped")
            << course(unit + R"({"ToolId": "1.1.1", "\u0054itle": "L", "ItemType": 0, "Title": "M"})") << 5
            << QStringList{"item 2", "\"Title\"", "twice"};
        // Builds forty members, x0 to x39, so that the repeat of x7 has to be found in a large
        // object. These names are unknown as well, yet the expected words speak of x7 given twice,
        // so the repeat must be reported ahead of the unknown names.
        QByteArray manyMembers = R"({"ToolId": "1.1.1", "ItemType": 0, )";
        for (int i = 0; i < 40; ++i)
            manyMembers += "\"x" + QByteArray::number(i) + "\": 0, ";
        QTest::newRow("member given twice among many")
            << course(unit + manyMembers + R"("x7": 1, "Title": "L"})") << 5
            << QStringList{"item 2", "\"x7\"", "twice"};
        QTest::newRow("course member given twice")
            << QByteArray(R"({"title": "x", "items": [], "title": "y"})") << 5
            << QStringList{"\"title\"", "twice"};
        // The search for repeated members has to get past the three bytes of the mark, or this
        // course would be accepted with one of its two titles.
        QTest::newRow("given twice behind a byte order mark")
            << QByteArray("\xEF\xBB\xBF" R"({"title": "x", "items": [], "title": "y"})") << 5
            << QStringList{"\"title\"", "twice"};
        // The escape is valid JSON and decodes to a NUL character inside the title, which the
        // reader refuses.
        QTest::newRow("NUL in a title")
            << course(unit + R"({"ToolId": "1.1.1", "ItemType": 0, "Title": "L\u0000M"})") << 5
            << QStringList{"item 2", "\"Title\"", "NUL"};
        // "1" has no second component. The ToolId is acceptable as text, so the description blames
        // the IndexKey that can't be derived from it.
        QTest::newRow("no unit component") << course(R"({"ToolId": "1", "ItemType": 1, "Title": "U"})") << 5
                                           << QStringList{"item 1", "\"IndexKey\"", "\"1\""};
        // 256 is the first unit number refused; 255 is still accepted among the good courses.
        QTest::newRow("unit past 255") << course(R"({"ToolId": "1.256.1", "ItemType": 0, "Title": "L"})") << 5
                                       << QStringList{"\"1.256.1\"", "\"IndexKey\""};
        QTest::newRow("item past 255") << course(R"({"ToolId": "1.2.300", "ItemType": 0, "Title": "L"})") << 5
                                       << QStringList{"\"1.2.300\"", "\"IndexKey\""};
        QTest::newRow("component not a number")
            << course(R"({"ToolId": "1.2.b", "ItemType": 0, "Title": "L"})") << 5
            << QStringList{"\"1.2.b\"", "\"IndexKey\""};
        // The 2 behind the sign is in range, but a component may consist of digits only.
        QTest::newRow("signed component") << course(R"({"ToolId": "1.+2.1", "ItemType": 0, "Title": "L"})")
                                          << 5 << QStringList{"\"1.+2.1\"", "\"IndexKey\""};
    }
    void refusesFaultyCourses()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, number);
        QFETCH(QStringList, words);
        try {
            // The result is dropped because the call has to throw. If it returns, QFAIL ends the
            // test, so the comparison after the catch block runs only for courses that were
            // refused.
            readCourse(json, FileName);
            QFAIL("a faulty course was read");
        } catch (const AutomationError& error) {
            QCOMPARE(error.number(), number);
            QVERIFY2(error.description().contains(FileName), qPrintable(error.description()));
            // Each fragment is looked for by itself, so the wording around them may change without
            // touching the table.
            for (const QString& word : words)
                QVERIFY2(error.description().contains(word), qPrintable(error.description()));
        }
        // The two readers have to agree on the whole description here, not just on the fragments
        // above.
        QCOMPARE(outcome(readCourseDocument, json), outcome(readCourse, json));
    }

    // The plain reading takes what it can and leaves the rest to QJsonDocument; either way the
    // course, or the failure, is the document's.
    void thePlainReadingGivesWhatTheDocumentGives_data()
    {
        // The "plain" column says whether the quick reader takes the text, not whether the course
        // is valid. Rows marked true may still end in a failure, as long as both readers report
        // the same one.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("plain");
        const QByteArray item = R"({"ToolId": "1.1", "ItemType": 1, "Title": "U"})";
        QTest::newRow("compact") << QByteArray(R"({"title":"T","items":[{"ToolId":"1.1","ItemType":1,"Title":"U"}]})")
                                 << true;
        // Uses the four white space characters JSON allows and puts "items" ahead of "title", so
        // the plain reader can't depend on the order of the members.
        QTest::newRow("white space everywhere")
            << QByteArray(" \r\n\t{ \"items\" :\n[ " + item + " ] ,\t\"title\" : \"T\" }\n ") << true;
        QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + course(item) << true;
        // The title mixes characters of one to four UTF-8 bytes.
        QTest::newRow("UTF-8 titles") << course(R"({"ToolId": "1.1", "ItemType": 1, "Title": "Übung ñ 日本 😀"})")
                                      << true;
        // Covers a negative zero, both exponent letters, a whole number that a double can't hold
        // exactly, and one beyond 64 bits. The last two exceed the limit on TotalSeconds, so the
        // course is refused in the end, but only after its text has been taken.
        QTest::newRow("numbers of every form")
            << course(R"({"ToolId": "1.1", "ItemType": 1.0, "Title": "U", "TotalSeconds": 1.5e2, "IndexKey": -0},
                         {"ToolId": "1.2", "ItemType": 1, "Title": "U", "TotalSeconds": 12E-1, "TotalMinutes": 3e0},
                         {"ToolId": "1.3", "ItemType": 1, "Title": "U", "TotalSeconds": 9007199254740993},
                         {"ToolId": "1.4", "ItemType": 1, "Title": "U", "TotalSeconds": 99999999999999999999})")
            << true;
        QTest::newRow("null, true and false")
            << course(R"({"ToolId": "1.1", "ItemType": 1, "Title": "U", "Entered": true},
                         {"ToolId": "1.2", "ItemType": 1, "Title": "U", "Entered": false},
                         {"ToolId": "1.3", "ItemType": 1, "Title": "U", "Entered": null})")
            << true;
        // The plain reader judges the form of the text and the names in it. Whether a value suits
        // its member is decided later, so these wrong types are still taken.
        QTest::newRow("wrong types") << course(R"({"ToolId": 11, "ItemType": "1", "Title": true})") << true;
        QTest::newRow("a member missing") << course(R"({"ToolId": "1.1", "Title": "U"})") << true;
        // A missing title is left to the later checks, but a missing "items" array makes the plain
        // reader give up, as the "no items" row below shows.
        QTest::newRow("no title") << QByteArray(R"({"items": [)" + item + "]}") << true;
        QTest::newRow("empty item") << course("{}") << true;

        // Left to the document, which reads or describes them.
        QTest::newRow("an escape") << course(R"({"ToolId": "1.1", "ItemType": 1, "Title": "a \u0062 \u00e9"})")
                                   << false;
        QTest::newRow("an unknown member") << course(R"({"ToolId": "1.1", "ItemType": 1, "Title": "U", "x": 1})")
                                           << false;
        QTest::newRow("a member twice") << course(R"({"ToolId": "1.1", "ItemType": 1, "Title": "U", "Title": "V"})")
                                        << false;
        QTest::newRow("the items twice") << QByteArray(R"({"title": "T", "items": [], "items": []})") << false;
        // Only the course and its items may nest; an array as a member's value is outside the
        // plain form.
        QTest::newRow("a nested value") << course(R"({"ToolId": "1.1", "ItemType": [1], "Title": "U"})") << false;
        QTest::newRow("an item not an object") << course(item + ", 5") << false;
        QTest::newRow("items not an array") << QByteArray(R"({"title": "T", "items": {}})") << false;
        QTest::newRow("no items") << QByteArray(R"({"title": "T"})") << false;
        QTest::newRow("a trailing comma") << course(item + ",") << false;
        QTest::newRow("garbage after the course") << course(item) + "x" << false;
        QTest::newRow("two courses") << course(item) + course(item) << false;
        // Chopping two bytes removes the closing "]}".
        QTest::newRow("cut short") << course(item).chopped(2) << false;
        // Written as an ordinary literal so that \t becomes a real tab byte, which JSON doesn't
        // allow inside a string.
        QTest::newRow("a raw tab in a string") << course("{\"ToolId\": \"1.1\", \"ItemType\": 1, \"Title\": \"a\tb\"}")
                                               << false;
        // C3 opens a two-byte sequence, but 28 is an opening parenthesis and not a continuation
        // byte.
        QTest::newRow("bad UTF-8") << course("{\"ToolId\": \"1.1\", \"ItemType\": 1, \"Title\": \"\xC3\x28\"}")
                                   << false;
        // C0 AF spells "/" in two bytes, although UTF-8 requires the shortest form.
        QTest::newRow("an overlong form") << course("{\"ToolId\": \"1.1\", \"ItemType\": 1, \"Title\": \"\xC0\xAF\"}")
                                          << false;
        // ED A0 80 would decode to U+D800, half of a surrogate pair, which UTF-8 must not contain.
        QTest::newRow("a surrogate in UTF-8")
            << course("{\"ToolId\": \"1.1\", \"ItemType\": 1, \"Title\": \"\xED\xA0\x80\"}") << false;
        // EF BF BF is well-formed UTF-8 for U+FFFF, a noncharacter. The plain reader leaves even
        // this to the document.
        QTest::newRow("a noncharacter") << course("{\"ToolId\": \"1.1\", \"ItemType\": 1, \"Title\": \"\xEF\xBF\xBF\"}")
                                        << false;
        // 1e400 lies beyond the largest double, about 1.8e308, and would turn into infinity.
        QTest::newRow("a number too large") << course(R"({"ToolId": "1.1", "ItemType": 1, "Title": "U", "TotalSeconds": 1e400})")
                                            << false;
        QTest::newRow("a leading zero") << course(R"({"ToolId": "1.1", "ItemType": 01, "Title": "U"})") << false;
        QTest::newRow("a bare point") << course(R"({"ToolId": "1.1", "ItemType": 1., "Title": "U"})") << false;
        QTest::newRow("a plus sign") << course(R"({"ToolId": "1.1", "ItemType": +1, "Title": "U"})") << false;
        QTest::newRow("a word cut short") << course(R"({"ToolId": "1.1", "ItemType": 1, "Title": "U", "Entered": tru})")
                                          << false;
        QTest::newRow("a word run on") << course(R"({"ToolId": "1.1", "ItemType": 1, "Title": "U", "Entered": truex})")
                                       << false;
        QTest::newRow("an array, not an object") << QByteArray("[]") << false;
        // The byte is built by count because a string literal would end at the NUL and append
        // nothing.
        QTest::newRow("a NUL after the course") << course(item) + QByteArray(1, '\0') << false;
    }
    void thePlainReadingGivesWhatTheDocumentGives()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, plain);
        // Checks which route the text takes before comparing results. Otherwise a plain reader
        // that turned everything down would pass unnoticed, since the outcomes would still agree.
        QCOMPARE(readPlain(json), plain);
        QCOMPARE(outcome(readCourse, json), outcome(readCourseDocument, json));
    }

    // A LastDate without a zone is taken as local time, and one ending in Z is converted to local
    // time. With local time an hour ahead of UTC, 18:30 stays 18:30 and 18:30Z becomes 19:30.
    void lastDateIsLocalTime()
    {
        // A zone an hour east of UTC all year, so that local and UTC readings differ.
        const QByteArray zone = qgetenv("TZ");
        // POSIX counts the offset westwards, so "CET-1" means one hour ahead of UTC. No daylight
        // saving rule follows it.
        qputenv("TZ", "CET-1");
        const Course read = readCourse(
            course(R"({"ToolId": "1.1", "ItemType": 1, "Title": "U", "LastDate": "2026-11-02T18:30:00"},
                      {"ToolId": "1.2", "ItemType": 1, "Title": "U", "LastDate": "2026-11-02T18:30:00Z"})"),
            FileName);
        // The dates become text while the changed zone is still in force, because conversion to
        // local time depends on it.
        const QStringList dates = {
            qobject_cast<MenuItem*>(read.items->Item(1))->LastDate().toString(Qt::ISODate),
            qobject_cast<MenuItem*>(read.items->Item(2))->LastDate().toString(Qt::ISODate)};
        // A null value means that TZ wasn't set, and it is then removed again. The zone goes back
        // before the comparison, since a failing comparison returns at once and would leave it
        // changed for later tests.
        zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);
        QCOMPARE(dates, (QStringList{"2026-11-02T18:30:00", "2026-11-02T19:30:00"}));
    }

    // Without a TotalMinutes of its own, a lesson's minutes follow the seconds the tool writes.
    void totalMinutesFollowTheSeconds()
    {
        const Course read =
            readCourse(course(R"({"ToolId": "1.1.1", "ItemType": 0, "Title": "L", "TotalSeconds": 150},
                      {"ToolId": "1.1.2", "ItemType": 0, "Title": "M", "TotalSeconds": 150, "TotalMinutes": 7})"),
                       FileName);
        // Items are fetched by ToolId here, not by position.
        auto* following = qobject_cast<MenuItem*>(read.items->Item(QStringLiteral("1.1.1")));
        auto* given = qobject_cast<MenuItem*>(read.items->Item(QStringLiteral("1.1.2")));
        // 150 seconds are 2.5 minutes, cut to 2.
        QCOMPARE(following->TotalMinutes(), 2);
        QCOMPARE(given->TotalMinutes(), 7);
        // The item without minutes of its own works them out again, 4500 / 60 = 75, while the
        // given 7 stays whatever the seconds become.
        following->setTotalSeconds(4500);
        given->setTotalSeconds(4500);
        QCOMPARE(following->TotalMinutes(), 75);
        QCOMPARE(given->TotalMinutes(), 7);
        // The setter accepts a negative value that a course file may not contain. -90 / 60 is
        // -1.5, which is cut towards zero to -1, not down to -2.
        following->setTotalSeconds(-90);
        QCOMPARE(following->TotalMinutes(), -1);
        // NaN and 1e300 have no int value, and converting them directly would be undefined
        // behaviour in C++. NaN has to give 0, and 1e300 the largest int.
        following->setTotalSeconds(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(following->TotalMinutes(), 0);
        following->setTotalSeconds(1e300);
        QCOMPARE(following->TotalMinutes(), std::numeric_limits<int>::max());
    }

    void readsFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(FileName);
        QVERIFY(testing::writeFile(path, course(R"({"ToolId": "1.1", "ItemType": 1, "Title": "Hola"})")));
        const Course read = readCourseFile(path);
        QCOMPARE(summaries(*read.items), QStringList{"1.1|65537|1|Hola|0|never|false|0"});

        // Overwrites the same file with an ItemType given as text, so the second reading has to
        // look at the disk again and fail.
        QVERIFY(testing::writeFile(path, course(R"({"ToolId": "1.1", "ItemType": "1", "Title": "Hola"})")));
        try {
            readCourseFile(path);
            QFAIL("a faulty file was read");
        } catch (const AutomationError& error) {
            QCOMPARE(error.number(), 13);
            // The description has to carry the path the file was opened by, since that is the only
            // name the caller knows it by.
            QVERIFY2(error.description().contains(path), qPrintable(error.description()));
        }
    }

    void refusesFilesThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        // A missing file and a folder standing in its place both give 53, while an empty name
        // gives 52 before any file comes into it.
        QTest::newRow("missing") << "missing.json" << 53;
        QTest::newRow("a folder in its place") << "folder.json" << 53;
        QTest::newRow("no name") << "" << 52;
    }
    void refusesFilesThatCannotBeRead()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.json")));
        // An empty name is passed on as an empty path. Joining it to the folder would name the
        // folder itself and test something else.
        const QString path = name.isEmpty() ? QString() : dir.filePath(name);
        try {
            readCourseFile(path);
            QFAIL("a file that cannot be read was read");
        } catch (const AutomationError& error) {
            QCOMPARE(error.number(), number);
            QVERIFY2(error.description().contains(path), qPrintable(error.description()));
        }
    }

    void sampleCourseHasUnitsOfLessonsOfTools()
    {
        // The bytes are read separately because readPlain takes text, while readCourseFile below
        // opens the file by its name.
        QFile file(QStringLiteral(SAMPLE_DIR "/course.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(readPlain(file.readAll())); // the course files the host ships take the fast reading
        const Course sample = readCourseFile(QStringLiteral(SAMPLE_DIR "/course.json"));
        QVERIFY(!sample.title.isEmpty());
        const MenuCollection& items = *sample.items;

        // Units with their lessons' tool counts, rebuilt from the items in course order.
        QList<QList<int>> units;
        // The numbers of the unit and lesson last met. Each new unit or lesson has to be exactly
        // one higher, so the numbering starts at 1 and has no gaps.
        int unit = 0, lesson = 0;
        for (int position = 1; position <= items.Count(); ++position) {
            const auto& item = *qobject_cast<MenuItem*>(items.Item(position));
            const QStringList parts = item.ToolId().split(QLatin1Char('.'));
            QVERIFY2(!item.Title().isEmpty(), qPrintable(item.ToolId()));
            QCOMPARE(item.TotalSeconds(), 0.0);
            QVERIFY(!item.Entered());
            QVERIFY(!item.LastDate().isValid());
            QCOMPARE(parts.first(), QStringLiteral("1"));
            // The number of components tells the kind of item: two for a unit, three for a lesson,
            // four for a tool. ItemType has to agree with it as 1, 0 and 2.
            switch (parts.size()) {
            case 2:
                QCOMPARE(item.ItemType(), 1);
                QCOMPARE(parts.at(1).toInt(), ++unit);
                // Lessons are numbered afresh within each unit.
                lesson = 0;
                units.append(QList<int>());
                break;
            case 3:
                QCOMPARE(item.ItemType(), 0);
                QCOMPARE(parts.at(1).toInt(), unit);
                QCOMPARE(parts.at(2).toInt(), ++lesson);
                units.last().append(0);
                break;
            case 4:
                QCOMPARE(item.ItemType(), 2);
                QCOMPARE(parts.at(1).toInt(), unit);
                QCOMPARE(parts.at(2).toInt(), lesson);
                // The lesson's running tool count doubles as the number expected next, so tools
                // also have to come in order from 1.
                QCOMPARE(parts.at(3).toInt(), ++units.last().last());
                break;
            default:
                QFAIL(qPrintable(QStringLiteral("unexpected ToolId ") + item.ToolId()));
            }
            QCOMPARE(item.IndexKey(), parts.at(1).toInt() * 65536 + parts.last().toInt());
        }
        QVERIFY(units.size() >= 6);
        for (const QList<int>& lessons : units) {
            QVERIFY(lessons.size() >= 4 && lessons.size() <= 6);
            for (int tools : lessons)
                QVERIFY(tools >= 3 && tools <= 5);
        }
    }
};

// The tests need no windows, so they run with a core application and without a display.
QTEST_GUILESS_MAIN(TestCourseFile)
#include "tst_coursefile.moc"
