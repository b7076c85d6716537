/*
 * Builds course files as JSON bytes in memory, with the same output for the same input. The items
 * form one flat list in which a unit comes before its lessons and a lesson before its tools, so
 * that the dotted ToolId alone tells the level. The full course goes through Qt's JSON classes;
 * the size-bound one is joined from raw bytes, so its length is known at each step.
 */
#include "LargestCourse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace tallyboard::sample {

QByteArray largestCourseJson()
{
    const QStringList toolTitles = {
        QStringLiteral("Vocabulary: the words"), QStringLiteral("Dialogue: at the market"),
        QStringLiteral("Grammar: the verb"), QStringLiteral("Pronunciation: vowels")};
    QJsonArray items;
    const auto add = [&](const QString& id, int type, const QString& title, int indexKey) {
        QJsonObject item{{QStringLiteral("ToolId"), id},
                         {QStringLiteral("ItemType"), type},
                         {QStringLiteral("Title"), title},
                         {QStringLiteral("IndexKey"), indexKey}};
        items.append(item);
        return items.size() - 1;
    };
    // QJsonArray hands out a copy of the object, so the changed one has to be put back at its
    // index.
    const auto amend = [&](qsizetype at, const QString& member, const QJsonValue& value) {
        QJsonObject item = items.at(at).toObject();
        item.insert(member, value);
        items.replace(at, item);
    };
    for (int unit = 1; unit <= LargestCourseUnits; ++unit) {
        const QString unitId = QStringLiteral("1.%1").arg(unit);
        // The unit goes above the low 16 bits and the item's own number within them: unit 2 gives
        // 131074, as does its lesson 2.
        add(unitId, 1, QStringLiteral("Unit %1: everyday life").arg(unit), unit * 65536 + unit);
        for (int lesson = 1; lesson <= largestCourseLessons(unit); ++lesson) {
            const QString lessonId = unitId + QStringLiteral(".%1").arg(lesson);
            const qsizetype at =
                add(lessonId, 0, QStringLiteral("Lesson %1 of the unit").arg(lesson), unit * 65536 + lesson);
            if (unit == 1 && lesson % 2 == 0) {
                amend(at, QStringLiteral("TotalSeconds"), 3600 + 60 * lesson);
                amend(at, QStringLiteral("Entered"), true);
            }
            for (int tool = 1; tool <= largestCourseTools(unit); ++tool) {
                // The titles need an entry for each tool number up to the largest count, now four.
                const qsizetype t = add(lessonId + QStringLiteral(".%1").arg(tool), 2,
                                        toolTitles.at(tool - 1), unit * 65536 + tool);
                if (unit != 1 || tool > 2)
                    continue;
                amend(t, QStringLiteral("Entered"), true);
                if (tool == 1) { // done: a date and a study time
                    amend(t, QStringLiteral("TotalSeconds"), 60 + 37 * lesson);
                    amend(t, QStringLiteral("LastDate"), QStringLiteral("2026-11-02T18:30:00"));
                } else { // entered, not yet done: the title alone
                    amend(t, QStringLiteral("TotalSeconds"), 20);
                }
            }
        }
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("title"), QStringLiteral("Largest course")},
                                     {QStringLiteral("items"), items}})
        .toJson(QJsonDocument::Compact);
}

QByteArray courseAtTheFileLimit(qint64 limit)
{
    const QByteArray head = R"({"title": "At the file limit", "items": [)";
    // Each item brings its own trailing comma, so the list stays valid even with no unit items.
    const QByteArray tail = R"({"ToolId": "1.1.1", "ItemType": 0, "Title": "Last", "Entered": true}]})";
    QByteArray json = head;
    json.reserve(limit);
    for (int unit = 1;; ++unit) {
        const QByteArray item =
            R"({"ToolId": "1.)" + QByteArray::number(unit) + R"(", "ItemType": 1, "Title": "Unit", "IndexKey": 65537},)";
        // The tail is counted before an item goes in. Items never get shorter as the number grows,
        // so the first that does not fit ends the list. A limit below head plus tail still yields
        // both.
        if (json.size() + item.size() + tail.size() > limit)
            break;
        json += item;
    }
    return json + tail;
}

} // namespace tallyboard::sample
