/*
 * Turns the host's menu items into node descriptions for the unit tree and the lesson tree,
 * passing each to the caller's sink in collection order. Both walks count positions from 1, take
 * the unit from an item's IndexKey and choose by its ItemType. Node texts are columns joined by
 * tabs, and spokenLessonTreeNode takes the lesson tree's texts apart again, so the column layout
 * and that function must change together. The unit walk also writes to the items, storing the
 * Entered state it works out. In the lesson walk a lesson has to come before its tools, because a
 * tool is attached to the last lesson seen.
 */
#include "TreeNodes.h"

#include "model/MenuItems.h"
#include "model/ProgressData.h"
#include "model/ItemKeys.h"
#include "platform/ColorValue.h"
#include "platform/Conversions.h"
#include "platform/MemberAccess.h"

#include <tallyboard/ICollection.h>

#include <QCoreApplication>
#include <QDateTime>

#include <array>
#include <optional>

namespace tallyboard {

namespace {

const QString Tab = QStringLiteral("\t");

// At least two digits after the sign: "05", "12", "130", "-01".
void appendTwoDigits(QString& text, qint32 number)
{
    if (number < 0) {
        text += u'-';
        number = -number; // the parts of a time are far from the smallest qint32
    }
    if (number > 9) {
        text += QString::number(number);
        return;
    }
    text += u'0';
    text += QChar(char16_t(u'0' + number));
}

// The tool's own words in the nodes, in the learner's language.
class NodeTexts {
    Q_DECLARE_TR_FUNCTIONS(NodeTexts)

public:
    static QString notAvailable() { return tr("N/A", "a tool the learner has not entered"); }
    static QString studyTime()
    {
        return tr("%1 Hr %2 Min", "a study time: %1 hours, %2 minutes, each of at least two digits");
    }
    // What a screen reader says.
    static QString studied() { return tr("studied %1", "a tool's last date"); }
    static QString studyTimeOf() { return tr("study time %1"); }
    static QString chosen() { return tr("chosen", "the unit whose lessons are shown"); }
    static QString entered() { return tr("entered"); }
    static QString notEntered() { return tr("not entered"); }
    static QString completed() { return tr("completed", "a tool"); }
    static QString units() { return tr("Units", "the unit tree"); }
    static QString lessons() { return tr("Lessons", "the lesson tree before a unit is chosen"); }
    static QString lessonsOf(const QString& unit) { return tr("Lessons of %1", "the lesson tree").arg(unit); }
};

QString enteredText(bool entered)
{
    return entered ? NodeTexts::entered() : NodeTexts::notEntered();
}

const QString ListSeparator = QStringLiteral(", ");

// The pieces of a description, as a screen reader says a list.
QString listed(const QStringList& states)
{
    return states.join(ListSeparator);
}

// Room for what a node's text adds to the item's title.
constexpr qsizetype RoomBesideTitle = 40;

// The values a node needs whatever its kind. The index key is passed in rather than read by
// headOf, because the lesson walk needs it earlier, to skip other units.
struct ItemHead {
    qint32 indexKey;
    QString toolId;
    QString title;
};

ItemHead headOf(const QObject* item, qint32 indexKey, int position)
{
    return {indexKey, itemText(item, itemMember::ToolId, position), itemText(item, itemMember::Title, position)};
}

qint32 indexKeyOf(const QObject* item, int position)
{
    return itemInt32(item, itemMember::IndexKey, position);
}

// The leading space is part of the displayed column, as in " 7"; spokenLessonTreeNode trims it
// off.
QString numberText(qint32 number)
{
    return u' ' + QString::number(number);
}

// The values are given by position, so their order must follow the members of NodeDescription. The
// callers fill in accessibleDescription afterwards and, for a tool, parentKey.
NodeDescription nodeOf(const ItemHead& head, QString text, const NodeLook& level, qint32 foreRGB)
{
    return {{}, head.toolId, std::move(text), foreRGB, NoColor, level.fontSize, level.bold, {}};
}

} // namespace

// Cuts the translated pattern once into the text before, between and after its two numbers, so
// that append need not search it for each node.
StudyTimeFormat::StudyTimeFormat()
{
    const QString format = NodeTexts::studyTime();
    qsizetype hoursAt = format.indexOf(QLatin1String("%1"));
    qsizetype minutesAt = format.indexOf(QLatin1String("%2"));
    if (hoursAt < 0 || minutesAt < 0) { // a translation without both: the source's words
        m_pieces = {QString(), QStringLiteral(" Hr "), QStringLiteral(" Min")};
        return;
    }
    // A translation may name the minutes first; append then swaps the two numbers while the pieces
    // keep their order.
    m_minutesFirst = minutesAt < hoursAt;
    const qsizetype first = qMin(hoursAt, minutesAt);
    const qsizetype second = qMax(hoursAt, minutesAt);
    // The 2 is the length of a placeholder. In "%1 Hr %2 Min" they stand at 0 and 6, which gives
    // an empty piece, " Hr " and " Min".
    m_pieces = {format.left(first), format.mid(first + 2, second - first - 2), format.mid(second + 2)};
}

void StudyTimeFormat::append(QString& text, qint32 totalMinutes) const
{
    // 135 minutes become 2 and 15, shown as "02 Hr 15 Min". Hours are not carried into days: 6000
    // minutes show as "100 Hr 00 Min".
    const qint32 hours = totalMinutes / 60;
    const qint32 minutes = totalMinutes - 60 * hours;
    text += m_pieces[0];
    appendTwoDigits(text, m_minutesFirst ? minutes : hours);
    text += m_pieces[1];
    appendTwoDigits(text, m_minutesFirst ? hours : minutes);
    text += m_pieces[2];
}

QString ShortDates::of(const QVariant& lastDate)
{
    const QDateTime dateTime = lastDate.toDateTime();
    // An item without a usable date gives an empty text, so a completed tool's date column stays
    // empty and is left out when spoken.
    if (!dateTime.isValid())
        return {};
    const QDate date = dateTime.date();
    // Only the last date is remembered, so neighbouring items with the same date are formatted
    // once.
    if (date != m_date) {
        m_date = date;
        m_text = m_locale.toString(date, QLocale::ShortFormat);
    }
    return m_text;
}

QString notAvailableText()
{
    return NodeTexts::notAvailable();
}

QString unitDescription(bool chosen, bool entered)
{
    // describeUnitNodes passes false for chosen on every node, so the chosen state never comes
    // from that walk.
    return chosen ? listed({NodeTexts::chosen(), enteredText(entered)}) : enteredText(entered);
}

QString spokenLessonTreeNode(const QString& text, int depth)
{
    // A lesson with a study time, " 3", title, two empty columns and the time, splits into five
    // pieces; without a time it has two.
    const QStringList pieces = text.split(u'\t');
    QStringList said;
    if (depth == 0) { // a lesson: number, title, and its study time once it has one
        // value() gives an empty string for a piece that is not there, so a text without tabs does
        // not fail here.
        said << pieces.value(0).trimmed() + u' ' + pieces.value(1);
        if (pieces.size() >= 5 && !pieces.last().isEmpty())
            said << NodeTexts::studyTimeOf().arg(pieces.last());
    } else if (pieces.size() == 3 && !pieces.at(2).isEmpty()) { // a completed tool
        // A tool that is not available also has three pieces, but its last one is empty; the test
        // on that piece is what tells the two apart.
        said << pieces.at(0);
        if (!pieces.at(1).isEmpty())
            said << NodeTexts::studied().arg(pieces.at(1));
        said << NodeTexts::studyTimeOf().arg(pieces.at(2));
    } else { // a tool as its title and what stands beside it (N/A)
        for (const QString& piece : pieces)
            if (!piece.isEmpty())
                said << piece;
    }
    return listed(said);
}

QString unitTreeName()
{
    return NodeTexts::units();
}

QString lessonTreeName(const QString& unitTitle)
{
    return unitTitle.isEmpty() ? NodeTexts::lessons() : NodeTexts::lessonsOf(unitTitle);
}

void describeUnitNodes(QObject* menuData, const SkinLook& look, const NodeSink& sink)
{
    ICollection& collection = menuCollection(menuData);
    std::optional<UnitRuns> unitRuns; // read at the first unit that needs it, once for all
    const QString enteredDescription = unitDescription(false, true);
    const QString notEnteredDescription = unitDescription(false, false);
    const int count = collection.Count();
    for (int position = 1; position <= count; ++position) {
        QObject* item = collection.Item(position);
        const ItemHead head = headOf(item, indexKeyOf(item, position), position);
        if (itemInt16(item, itemMember::ItemType, position) != UnitItem)
            continue;
        const int unit = keys::unitFromIndexKey(head.indexKey);
        bool entered = itemFlag(item, itemMember::Entered, position);
        if (!entered) {
            // A unit whose lessons have all been entered counts as entered from now on.
            if (!unitRuns)
                unitRuns.emplace(collection);
            // UnitRuns reads the keys of the whole collection, so an unreadable key further on can
            // throw from here before this loop reaches its item. Nodes already passed to the sink
            // are not taken back.
            entered = unitRuns->entered(qint16(unit));
            // Once true is stored, the next walk finds the flag set and does not ask for this
            // unit's run again. A false answer is written as well.
            writeItem(item, itemMember::Entered, entered, position);
        }
        NodeDescription node = nodeOf(head, numberText(unit) + Tab + head.title, look.unit,
                                      entered ? look.enteredForeRGB : look.unit.foreRGB);
        node.accessibleDescription = entered ? enteredDescription : notEnteredDescription;
        sink(node);
    }
}

void describeLessonNodes(QObject* menuData, qint16 unit, const SkinLook& look, const QLocale& locale,
                         const NodeSink& sink)
{
    // Empty until the unit's first lesson is met, so a tool that comes before it gets an empty
    // parent key.
    QString lastLessonKey;
    // Of the parameter's own type, so that no call converts it.
    const QVariantList completedArguments{QVariant::fromValue<qint16>(look.minSecondsForToolComplete)};
    // This and the study time pattern are made anew for each call, so a changed locale or
    // translation shows at the next walk.
    ShortDates shortDates(locale);
    const StudyTimeFormat studyTime;
    const QString notAvailable = NodeTexts::notAvailable();
    // A node's accessible name is its text without the tabs unless given here; its description is
    // one of these, shared by the nodes.
    const QString enteredDescription = enteredText(true);
    const QString notEnteredDescription = enteredText(false);
    // Completed and entered are read separately from the item, so a tool can be completed without
    // being entered and needs a description of its own.
    const QString completedDescription = listed({enteredText(true), NodeTexts::completed()});
    const QString completedNotEnteredDescription = listed({enteredText(false), NodeTexts::completed()});
    ICollection& collection = menuCollection(menuData);
    const int count = collection.Count();
    for (int position = 1; position <= count; ++position) {
        QObject* item = collection.Item(position);
        // Other units' items are skipped on their key alone: the lesson tree shows one unit of many.
        const qint32 indexKey = indexKeyOf(item, position);
        // The walk goes on past other units, so items of this unit found later are still shown,
        // whereas UnitRuns ends a unit's run at the first item of another.
        if (keys::unitFromIndexKey(indexKey) != unit)
            continue;
        const ItemHead head = headOf(item, indexKey, position);
        const qint16 itemType = itemInt16(item, itemMember::ItemType, position);
        if (itemType == LessonItem) {
            QString text;
            // Only a hint that saves reallocations; a longer text still grows as needed.
            text.reserve(head.title.size() + RoomBesideTitle);
            text += numberText(keys::itemFromIndexKey(head.indexKey));
            text += Tab;
            text += head.title;
            const qint32 minutes = itemInt32(item, itemMember::TotalMinutes, position);
            if (minutes > 0) {
                // Three tabs leave two empty columns and make the time the fifth piece, where
                // spokenLessonTreeNode looks for it. With no minutes the text ends at the title.
                text += QLatin1String("\t\t\t");
                studyTime.append(text, minutes);
            }
            const bool entered = itemFlag(item, itemMember::Entered, position);
            // Tools that follow take this as their parent key. It is the same ToolId that nodeOf
            // puts into the lesson's node.
            lastLessonKey = head.toolId;
            NodeDescription node =
                nodeOf(head, std::move(text), look.lesson, entered ? look.enteredForeRGB : look.lesson.foreRGB);
            node.accessibleDescription = entered ? enteredDescription : notEnteredDescription;
            sink(node);
        } else if (itemType == ToolItem) {
            const qint32 seconds = itemInt32(item, itemMember::TotalSeconds, position);
            const bool completed = itemCompleted(item, completedArguments, position);
            const bool entered = itemFlag(item, itemMember::Entered, position);
            QString text;
            text.reserve(head.title.size() + RoomBesideTitle);
            text += head.title;
            if (completed) {
                text += Tab;
                text += aboutItem(item, itemMember::LastDate.name(), position,
                                  [&] { return shortDates.of(itemMember::LastDate.read(item)); });
                text += Tab;
                // Left-over seconds are dropped: 3719 seconds are 61 whole minutes, shown as "01
                // Hr 01 Min".
                studyTime.append(text, seconds / 60);
            } else if (!entered) {
                // The closing tab after the words leaves an empty third column, the mark by which
                // spokenLessonTreeNode knows that this is no study time. A tool that is entered
                // but not completed gets its title alone.
                text += Tab;
                text += notAvailable;
                text += Tab;
            }
            NodeDescription node =
                nodeOf(head, std::move(text), look.tool, entered ? look.enteredForeRGB : look.tool.foreRGB);
            node.parentKey = lastLessonKey;
            node.accessibleDescription = completed ? (entered ? completedDescription : completedNotEnteredDescription)
                                                   : (entered ? enteredDescription : notEnteredDescription);
            sink(node);
        }
    }
}

} // namespace tallyboard
