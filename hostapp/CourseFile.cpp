/*
 * Turns the JSON text of a course into a Course: a title and a collection of checked menu items. A
 * file's bytes go first to the plain reading, and to QJsonDocument's when the text is not in the
 * plain form. Both readings put their values into MemberValues and pass them through the same
 * checking templates, which is what keeps their courses and their messages alike. A Place travels
 * along with the file's name and the current item, and faults in the content are thrown through it
 * as AutomationError, so it must be told of an item before that item's members are checked.
 */
#include "CourseFile.h"

#include "PlainCourseText.h"

#include "platform/Conversions.h"
#include "platform/JsonMembers.h"
#include "platform/JsonValues.h"
#include "platform/RegularFile.h"

#include <tallyboard/AutomationError.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace tallyboard::host {

namespace {

const std::array<QLatin1String, 2> CourseMembers = {QLatin1String("title"), QLatin1String("items")};
// The top-level members of a plain course text apart from the items array; the values in its top
// follow this order.
const std::array<QLatin1String, 1> CourseScalars = {QLatin1String("title")};
const QLatin1String ItemsMember("items");
// The order matters: a plain course text holds each item's values as a run of this length in this
// order, and MemberValues finds a value by its name's index here.
const std::array<QLatin1String, 8> ItemMembers = {
    QLatin1String("IndexKey"), QLatin1String("ToolId"),       QLatin1String("Title"),
    QLatin1String("ItemType"), QLatin1String("TotalSeconds"), QLatin1String("LastDate"),
    QLatin1String("Entered"),  QLatin1String("TotalMinutes"),
};

// Where a fault is, for the description: the file, and the item once reading one.
class Place {
public:
    explicit Place(const QString& file)
        : m_file(file)
    {
    }

    // Positions count from 1, because 0 stands for no item yet. Faults reported after this call
    // name the item, until the next call replaces it.
    void enterItem(int position, const QString& toolId)
    {
        m_position = position;
        m_toolId = toolId;
    }

    // Gives, for example: course.json, item 3 (ToolId "1.2.5"): member "Title" is missing. Since
    // it does not return, the checks that call it need no return value on their failing path.
    [[noreturn]] void fail(qint32 number, const QString& what) const
    {
        QString where = m_file;
        // The parts are joined rather than filled into one pattern, so a "%1" in the file's name
        // stays as it is.
        if (m_position > 0) {
            where += QStringLiteral(", item %1").arg(m_position);
            if (!m_toolId.isEmpty())
                where += QStringLiteral(" (ToolId \"%1\")").arg(m_toolId);
        }
        throw AutomationError(number, where + QStringLiteral(": ") + what);
    }

    [[noreturn]] void wrongType(QLatin1String member, const QString& expected, const PlainValue& value) const
    {
        // Goes through the document's value type so that both readings describe a wrong value in
        // the same words.
        wrongType(member, expected, value.toJsonValue());
    }

    [[noreturn]] void wrongType(QLatin1String member, const QString& expected, const QJsonValue& value) const
    {
        fail(AutomationError::TypeMismatch,
             QStringLiteral("member \"%1\" must be %2, not %3").arg(member, expected, describeJsonValue(value)));
    }

private:
    QString m_file;
    int m_position = 0;
    QString m_toolId;
};

// An object's members in the order of its known names, undefined where absent, found in one pass
// over the object (looking each one up by name was a tenth of reading a large course). A member of
// another name is refused.
template <typename Value, std::size_t N> class MemberValues {
public:
    MemberValues(const Place& place, const QJsonObject& object, const std::array<QLatin1String, N>& known)
        : m_place(place)
        , m_known(known)
    {
        // A default QJsonValue is null, not undefined. Without this fill an absent member would
        // look like one given as null, which the type checks refuse.
        m_values.fill(QJsonValue(QJsonValue::Undefined));
        for (auto it = object.begin(); it != object.end(); ++it) {
            const auto found = std::find(known.begin(), known.end(), it.key());
            if (found == known.end())
                place.fail(AutomationError::InvalidArgument, QStringLiteral("unknown member \"%1\"").arg(it.key()));
            m_values[std::size_t(found - known.begin())] = it.value();
        }
    }

    // The values of the known names in their order, as a plain course text gives them.
    MemberValues(const Place& place, const Value* values, const std::array<QLatin1String, N>& known)
        : m_place(place)
        , m_known(known)
    {
        // The caller's array must hold at least N values in the order of the known names; nothing
        // here can check that.
        std::copy(values, values + N, m_values.begin());
    }

    // Gives an undefined value for an absent member, which the caller tests for. The name must be
    // one of the known ones, since indexOf does not report a name it cannot find.
    const Value& optional(QLatin1String member) const { return m_values[indexOf(member)]; }

    const Value& required(QLatin1String member) const
    {
        const Value& value = m_values[indexOf(member)];
        if (value.isUndefined())
            m_place.fail(AutomationError::InvalidArgument, QStringLiteral("member \"%1\" is missing").arg(member));
        return value;
    }

private:
    std::size_t indexOf(QLatin1String member) const
    {
        return std::size_t(std::find(m_known.begin(), m_known.end(), member) - m_known.begin());
    }

    // Kept by reference, so a fault found later names the item entered by then, even when these
    // values were gathered before enterItem. The place and the table of names must outlive this
    // object.
    const Place& m_place;
    const std::array<QLatin1String, N>& m_known;
    std::array<Value, N> m_values;
};

// The constructor from an object does not mention Value, so the compiler has to be told that a
// document's values are QJsonValue.
template <std::size_t N>
MemberValues(const Place&, const QJsonObject&, const std::array<QLatin1String, N>&) -> MemberValues<QJsonValue, N>;
template <std::size_t N>
MemberValues(const Place&, const PlainValue*, const std::array<QLatin1String, N>&) -> MemberValues<PlainValue, N>;

// One name for both value types lets readItem describe a value without knowing which reading it
// came from.
QString describeValue(const QJsonValue& value)
{
    return describeJsonValue(value);
}

QString describeValue(const PlainValue& value)
{
    return describeJsonValue(value.toJsonValue());
}

// The checks of a member's value, on a document's values and a plain text's alike.
template <typename Value> QString textOf(const Place& place, const Value& value, QLatin1String member)
{
    if (!value.isString())
        place.wrongType(member, QStringLiteral("text"), value);
    QString text = value.toString();
    // JSON can carry a NUL as an escape inside a text, so being a valid string is not enough.
    if (text.contains(QChar(0)))
        place.fail(AutomationError::InvalidArgument, QStringLiteral("member \"%1\" holds a NUL character").arg(member));
    return text;
}

template <typename Value> qint32 integerOf(const Place& place, const Value& value, QLatin1String member)
{
    // JSON has one kind of number, so 3.0 passes as 3 while 3.5 is refused.
    if (!value.isDouble() || std::trunc(value.toDouble()) != value.toDouble())
        place.wrongType(member, QStringLiteral("a whole number"), value);
    try {
        // The value is whole by now, so what is left to fail is the range; the conversion's own
        // error is replaced by one that names the member and the limits.
        return toInt32(value.toDouble());
    } catch (const AutomationError&) {
        place.wrongType(member, QStringLiteral("a whole number from -2147483648 to 2147483647"), value);
    }
}

template <typename Value> double numberOf(const Place& place, const Value& value, QLatin1String member)
{
    if (!value.isDouble())
        place.wrongType(member, QStringLiteral("a number"), value);
    return value.toDouble();
}

template <typename Value> bool flagOf(const Place& place, const Value& value, QLatin1String member)
{
    if (!value.isBool())
        place.wrongType(member, QStringLiteral("true or false"), value);
    return value.toBool();
}

template <typename Value> QDateTime dateTimeOf(const Place& place, const Value& value, QLatin1String member)
{
    const QString text = textOf(place, value, member);
    // Qt's ISO reading also takes a bare date; a LastDate is a moment.
    const QDateTime moment =
        text.contains(QLatin1Char('T')) ? QDateTime::fromString(text, Qt::ISODate) : QDateTime();
    // A text without a "T", such as 2024-05-01, was left as an invalid moment above and is refused
    // here along with texts Qt cannot read.
    if (!moment.isValid())
        place.wrongType(member, QStringLiteral("an ISO 8601 date and time"), value);
    // A time with a zone is moved to the local one: 10:00:00Z becomes 12:00 where the clock is two
    // hours ahead of UTC. A time without a zone is read as local already.
    return moment.toLocalTime();
}

// Takes one to three ASCII digits with a value up to 255: "7" and "007" both give 7, while "256",
// "+5" and an empty component give nothing.
std::optional<int> componentOf(const QString& component)
{
    if (component.isEmpty() || component.size() > 3)
        return std::nullopt;
    // The digits are checked by hand because toInt alone would also take a sign.
    for (const QChar c : component)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int value = component.toInt();
    if (value > 255)
        return std::nullopt;
    return value;
}

// The unit number (second component) in bits 16 to 23, the item number (last component) below.
qint32 indexKeyFromToolId(const Place& place, const QString& toolId)
{
    // "1.3.12" has unit 3 and item 12, which makes 3 * 65536 + 12 = 196620. With two components
    // the second is also the last: "1.4" gives 4 * 65536 + 4 = 262148. A single component gives no
    // key.
    const QStringList components = toolId.split(QLatin1Char('.'));
    const std::optional<int> unit = components.size() >= 2 ? componentOf(components.at(1)) : std::nullopt;
    const std::optional<int> item =
        components.size() >= 2 ? componentOf(components.constLast()) : std::nullopt;
    if (!unit || !item)
        place.fail(
            AutomationError::InvalidArgument,
            QStringLiteral("member \"IndexKey\" is missing, and ToolId \"%1\" gives none: its second and "
                           "last components must be whole numbers from 0 to 255")
                .arg(toolId));
    // At most 255 * 65536 + 255 = 16777215, so the sum cannot overflow.
    return *unit * 65536 + *item;
}

// Builds one item from its values and stops at the first fault, so the order of the checks decides
// which fault is reported. ToolId comes before IndexKey, which may be derived from it, and
// TotalSeconds before TotalMinutes. An absent LastDate, Entered or TotalSeconds leaves what a new
// MenuItem holds.
template <typename Value>
std::unique_ptr<MenuItem> readItem(const Place& place, const MemberValues<Value, ItemMembers.size()>& values)
{
    auto item = std::make_unique<MenuItem>();

    const QLatin1String toolIdMember("ToolId");
    item->setToolId(textOf(place, values.required(toolIdMember), toolIdMember));
    if (item->ToolId().isEmpty())
        place.fail(AutomationError::InvalidArgument, QStringLiteral("member \"ToolId\" is empty"));

    const QLatin1String itemType("ItemType");
    item->setItemType(integerOf(place, values.required(itemType), itemType));
    if (item->ItemType() < 0 || item->ItemType() > 2)
        place.fail(AutomationError::InvalidArgument,
                   QStringLiteral("member \"ItemType\" must be 0 (lesson), 1 (unit) or 2 (tool), not %1")
                       .arg(item->ItemType()));

    const QLatin1String title("Title");
    item->setTitle(textOf(place, values.required(title), title));

    const QLatin1String indexKey("IndexKey");
    // A given IndexKey is taken as it stands and not compared with the ToolId; only an absent one
    // is derived. One given as null is not absent and is refused as a wrong type.
    if (const Value& value = values.optional(indexKey); !value.isUndefined())
        item->setIndexKey(integerOf(place, value, indexKey));
    else
        item->setIndexKey(indexKeyFromToolId(place, item->ToolId()));

    const QLatin1String totalSeconds("TotalSeconds");
    if (const Value& value = values.optional(totalSeconds); !value.isUndefined()) {
        const double seconds = numberOf(place, value, totalSeconds);
        // Zero passes. The sign is tested before the size, so a large negative number is reported
        // as negative.
        if (seconds < 0)
            place.fail(
                AutomationError::InvalidArgument,
                QStringLiteral("member \"TotalSeconds\" must not be negative, not %1").arg(describeValue(value)));
        if (!roundsIntoInt32(seconds))
            place.fail(AutomationError::InvalidArgument,
                       QStringLiteral("member \"TotalSeconds\" is too large: at most 2147483647 seconds, not %1")
                           .arg(describeValue(value)));
        item->setTotalSeconds(seconds);
    }

    const QLatin1String lastDate("LastDate");
    if (const Value& value = values.optional(lastDate); !value.isUndefined())
        item->setLastDate(dateTimeOf(place, value, lastDate));

    const QLatin1String entered("Entered");
    if (const Value& value = values.optional(entered); !value.isUndefined())
        item->setEntered(flagOf(place, value, entered));

    const QLatin1String totalMinutes("TotalMinutes");
    if (const Value& value = values.optional(totalMinutes); !value.isUndefined()) {
        item->setTotalMinutes(integerOf(place, value, totalMinutes));
    } else {
        try {
            toInt32(std::trunc(item->TotalSeconds() / 60)); // the minutes follow the seconds
        } catch (const AutomationError&) {
            place.fail(
                AutomationError::InvalidArgument,
                QStringLiteral("member \"TotalSeconds\" is too large: its whole minutes pass 2147483647"));
        }
    }
    return item;
}

// Appends an item read, unless its ToolId is one an earlier item has.
void addItem(const Place& place, MenuCollection& items, std::unique_ptr<MenuItem> item)
{
    // positionOf gives 0 for a ToolId the collection does not hold, and positions start at 1, so
    // the result serves as the test as well. The search must come before the add, or the item
    // would find itself.
    if (const int first = items.positionOf(item->ToolId()))
        place.fail(AutomationError::InvalidArgument,
                   QStringLiteral("member \"ToolId\" repeats that of item %1").arg(first));
    items.add(std::move(item));
}

// The course from the members of a plain course text, checked as a document's are.
Course readPlainCourse(Place& place, const PlainCourseText& text)
{
    const QLatin1String titleMember("title");
    // CourseScalars leaves out the items, which a plain text keeps apart from its top-level
    // values.
    const MemberValues root(place, text.top.data(), CourseScalars);
    Course course;
    course.title = textOf(place, root.required(titleMember), titleMember);
    course.items = std::make_unique<MenuCollection>();
    course.items->reserve(int(text.elements));
    for (std::size_t element = 0; element < text.elements; ++element) {
        const int position = int(element) + 1;
        // Each item's values start 8 further on: the third item, element 2, starts at index 16,
        // and its ToolId is at 17.
        const MemberValues values(place, text.members.data() + element * ItemMembers.size(), ItemMembers);
        // Asked for as optional so that an item without a ToolId is still entered; readItem then
        // refuses it with the item's position in the message.
        place.enterItem(position, values.optional(QLatin1String("ToolId")).toString());
        addItem(place, *course.items, readItem(place, values));
    }
    return course;
}

} // namespace

Course readCourse(const QByteArray& json, const QString& nameForMessages)
{
    // No result means that the text is not in the plain form, which need not be a fault, so the
    // document's reading decides. Once the plain form is recognised, a failed check is final and
    // the text is not read a second time.
    if (const std::optional<PlainCourseText> text = readPlainCourseText(json, CourseScalars, ItemsMember, ItemMembers)) {
        Place place(nameForMessages);
        return readPlainCourse(place, *text);
    }
    return readCourseDocument(json, nameForMessages);
}

// Checks from the outside in: the JSON itself, that it is an object, repeated members, the
// top-level members and then each item in turn. A later fault is thus reported only when the
// earlier stages pass.
Course readCourseDocument(const QByteArray& json, const QString& nameForMessages)
{
    Place place(nameForMessages);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        place.fail(AutomationError::InvalidArgument, QStringLiteral("not valid JSON (%1 at offset %2)")
                                                         .arg(parseError.errorString())
                                                         .arg(parseError.offset));
    if (!document.isObject())
        place.fail(
            AutomationError::TypeMismatch,
            QStringLiteral("the course must be a JSON object, not %1")
                .arg(document.isArray() ? QStringLiteral("an array") : QStringLiteral("a single value")));
    // QJsonDocument takes the last of a repeated member in silence.
    if (const std::optional<RepeatedMember> repeated = firstRepeatedMember(json)) {
        const QStringList& where = repeated->place;
        // A path of two steps, such as "items" and "4", is a member repeated directly in an item.
        // Its index counts from 0, so this is item 5 in the message. A repeat at another depth is
        // reported with the file's name alone.
        if (where.size() == 2 && where.at(0) == QLatin1String("items")) {
            const int position = where.at(1).toInt() + 1;
            // Needs no type checks: Qt gives an empty array or object for a value of another type
            // and an undefined value for an index out of range, so the ToolId just comes out
            // empty.
            const QJsonValue item = document.object().value(QLatin1String("items")).toArray().at(position - 1);
            place.enterItem(position, item.toObject().value(QLatin1String("ToolId")).toString());
        }
        place.fail(AutomationError::InvalidArgument,
                   QStringLiteral("member \"%1\" is given twice").arg(repeated->name));
    }
    const QLatin1String titleMember("title");
    const QLatin1String itemsMember("items");
    const MemberValues root(place, document.object(), CourseMembers);

    Course course;
    course.title = textOf(place, root.required(titleMember), titleMember);
    const QJsonValue items = root.required(itemsMember);
    if (!items.isArray())
        place.wrongType(itemsMember, QStringLiteral("an array"), items);

    course.items = std::make_unique<MenuCollection>();
    int position = 0;
    for (const QJsonValue value : items.toArray()) {
        ++position;
        // A value that is not an object gives an empty ToolId here, so the item can be entered
        // before its type is checked and the refusal still tells its position.
        const QJsonValue toolId = value.toObject().value(QLatin1String("ToolId"));
        place.enterItem(position, toolId.toString());
        if (!value.isObject())
            place.fail(AutomationError::TypeMismatch,
                       QStringLiteral("an item must be a JSON object, not %1").arg(describeValue(value)));
        // Gathering the values already refuses an unknown member, so unlike in the plain reading
        // the item has to be entered before this.
        addItem(place, *course.items, readItem(place, MemberValues(place, value.toObject(), ItemMembers)));
    }
    return course;
}

Course readCourseFile(const QString& path)
{
    // An empty path has an error of its own, ahead of the test for existence that it would
    // otherwise fail as a missing file.
    if (path.isEmpty())
        throw AutomationError(AutomationError::BadFileName, QStringLiteral("A course file needs a name"));
    const QFileInfo info(path);
    if (!info.exists())
        throw AutomationError(AutomationError::FileNotFound,
                              QStringLiteral("%1: no such course file").arg(path));
    // A folder passes the test for existence, so it is told apart here and reported under the same
    // number as a missing file.
    if (info.isDir())
        throw AutomationError(AutomationError::FileNotFound,
                              QStringLiteral("%1: a folder, not a course file").arg(path));
    // The size limit goes along with the path to the reading of the bytes, ahead of the parsing.
    // The path also serves as the name that messages about the content begin with.
    return readCourse(readRegularFile(path, MaxCourseFileBytes), path);
}

} // namespace tallyboard::host
