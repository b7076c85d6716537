/*
 * Turns a binary progress file into a JSON description and a description back into such a file.
 * Reading goes through describeWith, which takes the header, then the position record, then the
 * listed items, and holds back failures until every named record has been tried. The two describe
 * overloads differ just in what they do with those failures: one notes them, the other throws.
 * Making checks the whole description first and calls writeProgressFile last, so a refused
 * description writes nothing. The checks on a key mirror what reading does to it, so that a key
 * written comes back unchanged.
 */
#include "ProgressDescription.h"

#include "model/ProgressFile.h"
#include "platform/Conversions.h"
#include "platform/JsonMembers.h"
#include "platform/JsonValues.h"
#include "platform/RegularFile.h"
#include "platform/Windows1252.h"

#include <tallyboard/AutomationError.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace tallyboard {

namespace {

// Counted in encoded Windows-1252 bytes, not in QString characters: a key of exactly 40 bytes
// fits, one of 41 is refused by keyOf.
constexpr qsizetype KeyBytes = 40;
// Record 1 is the header; make puts the position right after it.
constexpr qint16 PositionRecordNumber = 2;

// Both directions use these names, so a member that describe writes is one that
// makeFromDescription knows.
const QLatin1String PositionMember("position");
const QLatin1String ItemsMember("items");
const QLatin1String KeyMember("key");
const QLatin1String LastDateMember("lastDate");
const QLatin1String TotalSecondsMember("totalSeconds");

using LeaveOut = std::function<void(const QString& what, const AutomationError& error)>;

// Only the padding: a key's own leading spaces survive a round trip.
QString withoutPadding(const QString& key)
{
    // Steps back over trailing spaces: " 1.1   " gives " 1.1". The test for size > 0 comes first,
    // so a key of spaces alone ends as empty text instead of reading before its start.
    qsizetype size = key.size();
    while (size > 0 && key.at(size - 1) == u' ')
        --size;
    return key.left(size);
}

// Milliseconds are written just when there are some, since plain ISODate would drop them: a whole
// second reads 18:30:00, a quarter past it 18:30:00.250.
QString dateText(double days)
{
    const QDateTime moment = dateFromOle(days);
    return moment.toString(moment.time().msec() == 0 ? Qt::ISODate : Qt::ISODateWithMs);
}

QJsonObject itemOf(const ProgressRecord& record)
{
    // JSON has no infinity or NaN, and Qt would write either as null. Throwing makes describeWith
    // count the item among its failures instead.
    if (!std::isfinite(record.TotalSeconds))
        throw AutomationError(
            AutomationError::Overflow,
            QStringLiteral("TotalSeconds %1 is not a finite number").arg(record.TotalSeconds));
    return QJsonObject{{KeyMember, withoutPadding(record.ItemKey)},
                       {LastDateMember, dateText(record.LastDate)},
                       {TotalSecondsMember, record.TotalSeconds}};
}

// The work behind both overloads. leaveOut is called once for each failed record, after all have
// been tried, and may throw to end the description there.
QJsonDocument describeWith(const QString& file, const LeaveOut& leaveOut)
{
    if (!QFileInfo::exists(file))
        throw AutomationError(AutomationError::FileNotFound, QStringLiteral("File not found: %1").arg(file));
    // Opened only once it is known to exist: the reader creates a missing file.
    ProgressFile progress;
    if (!progress.open(file))
        throw AutomationError(AutomationError::BadFileName, progress.errorString());
    // The tool makes a new learner's file empty: a learner with no progress yet, as the tool
    // reads it, not a file cut short.
    if (progress.length() == 0)
        return QJsonDocument(QJsonObject{{ItemsMember, QJsonArray()}});
    const ProgressHeader header = progress.readHeader();

    // Any file of 56 bytes or more has a header; one whose named records all fail to read is not a
    // progress file with some records lost, but no progress file at all.
    int named = 0;
    // Collected rather than passed on at once, because the count decides what they mean: 2
    // failures of 3 named records are two records left out, 3 of 3 are no progress file.
    QList<std::pair<QString, AutomationError>> failures;
    QJsonObject description;
    // Record number 0 stands for no position, and the description then has no such member. The
    // member is also absent when its record fails to read, as the exception comes before the
    // insert.
    if (header.PositionRecord != 0) {
        ++named;
        try {
            description.insert(PositionMember,
                               withoutPadding(progress.readRecord(header.PositionRecord).ItemKey));
        } catch (const AutomationError& error) {
            failures.append({QStringLiteral("the position, record %1").arg(header.PositionRecord), error});
        }
    }
    QJsonArray items;
    // The list ends at its first 0, and entries after that are not looked at. The bound is tested
    // before the index, so a full list does not read past the array.
    for (int i = 0; i < MaxItemRecords && header.ItemRecord[i] != 0; ++i) {
        const qint16 number = header.ItemRecord[i];
        ++named;
        try {
            items.append(itemOf(progress.readRecord(number)));
        } catch (const AutomationError& error) {
            failures.append({QStringLiteral("item %1, record %2").arg(i + 1).arg(number), error});
        }
    }
    // A header that names no record has 0 failures of 0, which must not count as total failure: it
    // gives an empty items array. The test for named > 0 also keeps constFirst off an empty list.
    if (named > 0 && failures.size() == named)
        throw AutomationError(AutomationError::BadRecordNumber,
                              QStringLiteral("%1 does not read as a progress file: none of the %2 records its header names "
                                             "can be read (the first: %3)")
                                  .arg(file)
                                  .arg(named)
                                  .arg(failures.constFirst().second.description()));
    // In the order met, position first and then items, so the throwing overload names the earliest
    // failure.
    for (const auto& [what, error] : failures)
        leaveOut(what, error);
    description.insert(ItemsMember, items);
    return QJsonDocument(description);
}

// Does not return, so the checks below go straight on to use the value they have tested.
[[noreturn]] void refuse(const QString& where, const QString& problem,
                         qint32 number = AutomationError::InvalidArgument)
{
    throw AutomationError(number, QStringLiteral("%1: %2").arg(where, problem));
}

void refuseType(const QString& where, QLatin1String member, const QString& expected, const QJsonValue& value)
{
    refuse(where, QStringLiteral("\"%1\" must be %2, not %3").arg(member, expected, describeJsonValue(value)),
           AutomationError::TypeMismatch);
}

// Optional members make this needed: a misspelt "totalSecond" would otherwise pass as an absent
// "totalSeconds", and the item would silently lose its time. Names must match in case too.
void refuseUnknownMembers(const QString& where, const QJsonObject& object,
                          std::initializer_list<QLatin1String> known)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            refuse(where, QStringLiteral("unknown member \"%1\"").arg(it.key()));
    }
}

// A key that reads back as it was written.
QString keyOf(const QString& where, const QJsonObject& object, QLatin1String member)
{
    // An absent member is undefined, whereas an explicit null is a value of the wrong type. The
    // two get different error numbers: InvalidArgument for the first, TypeMismatch for the second.
    const QJsonValue value = object.value(member);
    if (value.isUndefined())
        refuse(where, QStringLiteral("\"%1\" is missing").arg(member));
    if (!value.isString())
        refuseType(where, member, QStringLiteral("text"), value);
    const QString key = value.toString();
    // The file pads a key with spaces, which reading takes off again.
    if (key.isEmpty() || key.endsWith(u' '))
        refuse(where, QStringLiteral("\"%1\" \"%2\" %3")
                          .arg(member, key, key.isEmpty() ? QStringLiteral("is empty")
                                                          : QStringLiteral("ends in a space, which would not be read back")));
    if (std::any_of(key.begin(), key.end(), [](QChar c) { return c.unicode() < 0x20; }))
        refuse(where, QStringLiteral("\"%1\" has a control character").arg(member));
    // Encoding and decoding again shows whether the code page holds each character: one it lacks
    // comes back as something else, and the comparison fails.
    const QByteArray bytes = toWindows1252(key);
    if (fromWindows1252(bytes) != key)
        refuse(where,
               QStringLiteral("\"%1\" \"%2\" has characters Windows-1252 cannot hold").arg(member, key));
    if (bytes.size() > KeyBytes)
        refuse(where, QStringLiteral("\"%1\" \"%2\" is %3 bytes long, at most %4 fit")
                          .arg(member, key)
                          .arg(bytes.size())
                          .arg(KeyBytes));
    return key;
}

ProgressRecord recordOf(const QString& where, const QJsonValue& value)
{
    if (!value.isObject())
        refuse(where, QStringLiteral("an item must be an object, not %1").arg(describeJsonValue(value)),
               AutomationError::TypeMismatch);
    const QJsonObject item = value.toObject();
    ProgressRecord record;
    record.ItemKey = keyOf(where, item, KeyMember);
    const QString named = QStringLiteral("%1 (\"%2\")").arg(where, record.ItemKey);
    refuseUnknownMembers(named, item, {KeyMember, LastDateMember, TotalSecondsMember});

    if (const QJsonValue date = item.value(LastDateMember); !date.isUndefined()) {
        if (!date.isString())
            refuseType(named, LastDateMember, QStringLiteral("an ISO 8601 date and time"), date);
        const QString text = date.toString();
        // Qt's ISO reading also takes a bare date; a last date is a moment.
        const QDateTime moment =
            text.contains(QLatin1Char('T')) ? QDateTime::fromString(text, Qt::ISODate) : QDateTime();
        // Catches both cases: text with no T, given an invalid QDateTime above, and text that Qt
        // could not parse.
        if (!moment.isValid())
            refuse(named, QStringLiteral("\"%1\" \"%2\" is not an ISO 8601 date and time (such as "
                                         "2026-11-02T18:30:00)")
                              .arg(LastDateMember, text));
        // A moment can be valid for Qt and still be refused by the conversion. The error keeps its
        // number and gains the item's name.
        try {
            record.LastDate = oleFromDate(moment);
        } catch (const AutomationError& error) {
            refuse(named, error.description(), error.number());
        }
    }
    if (const QJsonValue seconds = item.value(TotalSecondsMember); !seconds.isUndefined()) {
        if (!seconds.isDouble())
            refuseType(named, TotalSecondsMember, QStringLiteral("a number"), seconds);
        record.TotalSeconds = seconds.toDouble();
        // Zero and fractions are accepted, and the record keeps the number as given, unrounded.
        // The range check below is then left with just the upper end to catch.
        if (record.TotalSeconds < 0)
            refuse(named, QStringLiteral("\"%1\" %2 is negative").arg(TotalSecondsMember).arg(record.TotalSeconds));
        // As a course file's: the board shows at most this many.
        if (!roundsIntoInt32(record.TotalSeconds))
            refuse(named, QStringLiteral("\"%1\" %2 is too large: at most 2147483647 seconds")
                              .arg(TotalSecondsMember)
                              .arg(record.TotalSeconds));
    }
    return record;
}

} // namespace

// Appends to leftOut without clearing it, so lines from earlier calls stay. A file with no
// readable named record still throws instead of filling the list.
QJsonDocument describe(const QString& file, QStringList& leftOut)
{
    return describeWith(file, [&](const QString& what, const AutomationError& error) {
        leftOut.append(QStringLiteral("%1 left out: %2").arg(what, error.description()));
    });
}

// The exception leaves describeWith through its loop over the failures, so no partial description
// is returned. It keeps the number of the record's own error.
QJsonDocument describe(const QString& file)
{
    return describeWith(file, [](const QString& what, const AutomationError& error) {
        throw AutomationError(error.number(), QStringLiteral("%1: %2").arg(what, error.description()));
    });
}

// Fills the header and the record list side by side: an entry in the header is the place in the
// file that its record will have. The reads argument is handed on to writeProgressFile untouched.
void makeFromDescription(const QJsonDocument& description, const QString& file, const QStringList& reads)
{
    const QString whole = QStringLiteral("The description");
    if (!description.isObject())
        refuse(whole, QStringLiteral("it must be a JSON object"));
    const QJsonObject object = description.object();
    refuseUnknownMembers(whole, object, {PositionMember, ItemsMember});

    ProgressHeader header;
    QList<ProgressRecord> records;
    // A position given as null is contained, and keyOf refuses it, so it does not pass for a
    // missing one. Only the key is set in this record.
    if (object.contains(PositionMember)) {
        ProgressRecord position;
        position.ItemKey = keyOf(whole, object, PositionMember);
        records.append(position);
        header.PositionRecord = PositionRecordNumber;
    }
    // Leaving out items is allowed and gives an empty list, so an empty object describes a file
    // with a header and no records. Null is refused.
    const QJsonValue items = object.value(ItemsMember);
    if (!items.isUndefined() && !items.isArray())
        refuseType(whole, ItemsMember, QStringLiteral("an array"), items);
    const QJsonArray list = items.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString where = QStringLiteral("Item %1").arg(i + 1);
        const ProgressRecord record = recordOf(where, list.at(i));
        // Must come before the header is indexed, as i would run past ItemRecord. It follows
        // recordOf so that the message can quote the key.
        if (i >= MaxItemRecords)
            refuse(QStringLiteral("%1 (\"%2\")").arg(where, record.ItemKey),
                   QStringLiteral("a progress file lists at most %1 items").arg(MaxItemRecords));
        // Records 2, 3, ...: the header is record 1.
        header.ItemRecord[i] = static_cast<qint16>(records.size() + 2);
        // Appended after its number was taken from the list's size. With a position the first item
        // finds one record there and becomes record 3; without one it becomes record 2.
        records.append(record);
    }
    writeProgressFile(file, header, records, reads);
}

// Checks size, syntax and repeated members, but not the content: a file holding a bare array
// passes here and is refused by makeFromDescription.
QJsonDocument readDescriptionFile(const QString& path)
{
    const QByteArray content = readRegularFile(path, MaxDescriptionBytes);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError)
        throw AutomationError(
            AutomationError::InvalidArgument,
            QStringLiteral("%1, at byte %2: %3").arg(path).arg(error.offset).arg(error.errorString()));
    // The parser keeps the last of a repeated member in silence, as a course file's reader refuses.
    if (const std::optional<RepeatedMember> repeated = firstRepeatedMember(content))
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("%1: member \"%2\" is given twice").arg(path, repeated->name));
    return document;
}

} // namespace tallyboard
