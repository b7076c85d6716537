// Filling the unit and lesson trees from the menu data.
#include "frmTallyboard.h"

#include "model/MenuItems.h"
#include "model/ProgressData.h"
#include "model/Utils.h"
#include "platform/ColorValue.h"
#include "platform/Conversions.h"
#include "platform/MemberAccess.h"
#include "platform/MousePointer.h"

#include <tallyboard/AutomationError.h>
#include <tallyboard/ICollection.h>

#include <QLocale>
#include <QScopeGuard>

#include <optional>

namespace tallyboard {

namespace {

const QString Tab = QStringLiteral("\t");

// At least two digits after the sign: "05", "12", "130", "-01".
QString twoDigits(qint32 number)
{
    if (number < 0)
        return u'-' + twoDigits(-number); // the parts of a time are far from the smallest qint32
    if (number > 9)
        return QString::number(number);
    QString text(2, u'0');
    text[1] = QChar(char16_t(u'0' + number));
    return text;
}

QString hoursAndMinutes(qint32 totalMinutes)
{
    const qint32 hours = totalMinutes / 60;
    const qint32 minutes = totalMinutes - 60 * hours;
    return twoDigits(hours) + QStringLiteral(" Hr ") + twoDigits(minutes) + QStringLiteral(" Min");
}

// A tool that never received a date shows none.
QString shortDate(const QVariant& lastDate, const QLocale& locale)
{
    const QDateTime date = lastDate.toDateTime();
    return date.isValid() ? locale.toString(date.date(), QLocale::ShortFormat) : QString();
}

struct ItemHead {
    qint32 indexKey;
    QString toolId;
    QString title;
};

ItemHead headOf(const QObject* item, qint32 indexKey)
{
    return {indexKey, toText(readMember(item, "ToolId")), toText(readMember(item, "Title"))};
}

qint32 indexKeyOf(const QObject* item)
{
    return toInt32(readMember(item, "IndexKey"));
}

QString numberText(qint32 number)
{
    return u' ' + QString::number(number);
}

} // namespace

void frmTallyboard::FillUnitTree(QObject* MenuData)
{
    setMousePointer(MousePointer::Hourglass);
    SSUnitTree->setRedraw(false);
    const auto restore = qScopeGuard([this] {
        SSUnitTree->setRedraw(true);
        setMousePointer(MousePointer::Default);
    });
    SSUnitTree->Nodes().Clear();

    ICollection& collection = menuCollection(MenuData);
    std::optional<UnitRuns> unitRuns; // read at the first unit that needs it, once for all
    const int count = collection.Count();
    for (int position = 1; position <= count; ++position) {
        QObject* item = collection.Item(position);
        const ItemHead head = headOf(item, indexKeyOf(item));
        if (toInt16(readMember(item, "ItemType")) != UnitItem)
            continue;
        const int unit = Utils::UnitFromIndexKey(head.indexKey);
        TreeNode node = SSUnitTree->Nodes().Add(head.toolId, numberText(unit) + Tab + head.title);
        node.setFontBold(m_Look.unit.bold);
        node.setFontSize(m_Look.unit.fontSize);
        bool entered = toFlag(readMember(item, "Entered"));
        if (!entered) {
            // A unit whose lessons have all been entered counts as entered from now on.
            if (!unitRuns)
                unitRuns.emplace(menuCollection(m_MenuData));
            entered = unitRuns->entered(qint16(unit));
            writeMember(item, "Entered", entered);
        }
        node.setBackColor(NoColor);
        node.setForeColor(entered ? m_Look.enteredForeRGB : m_Look.unit.foreRGB);
    }

    if (m_CurrentUnit > 0) {
        TreeNode current = SSUnitTree->Nodes().Item(m_CurrentUnitKey);
        current.setExpanded(true);
        m_Choosing->chooseUnit(current);
    }
}

void frmTallyboard::FillLessonTree(QObject* MenuData, qint16 Unit)
{
    setMousePointer(MousePointer::Hourglass);
    SSLessonTree->setRedraw(false);
    const auto restore = qScopeGuard([this] {
        SSLessonTree->setRedraw(true);
        setMousePointer(MousePointer::Default);
    });
    SSLessonTree->Nodes().Clear();
    QString lastLessonKey;
    const QLocale locale = QLocale::system();

    ICollection& collection = menuCollection(MenuData);
    const int count = collection.Count();
    for (int position = 1; position <= count; ++position) {
        QObject* item = collection.Item(position);
        // Other units' items are skipped on their key alone: the lesson tree shows one unit of many.
        const qint32 indexKey = indexKeyOf(item);
        if (Utils::UnitFromIndexKey(indexKey) != Unit)
            continue;
        const ItemHead head = headOf(item, indexKey);
        const qint16 itemType = toInt16(readMember(item, "ItemType"));
        if (itemType == LessonItem) {
            QString text =
                numberText(Utils::ItemFromIndexKey(QString::number(head.indexKey))) + Tab + head.title;
            const qint32 minutes = toInt32(readMember(item, "TotalMinutes"));
            if (minutes > 0)
                text += Tab + Tab + Tab + hoursAndMinutes(minutes);
            TreeNode node = SSLessonTree->Nodes().Add(head.toolId, text);
            lastLessonKey = head.toolId;
            node.setFontBold(m_Look.lesson.bold);
            node.setFontSize(m_Look.lesson.fontSize);
            node.setBackColor(NoColor);
            node.setForeColor(toFlag(readMember(item, "Entered")) ? m_Look.enteredForeRGB : m_Look.lesson.foreRGB);
        } else if (itemType == ToolItem) {
            const qint32 seconds = toInt32(readMember(item, "TotalSeconds"));
            const bool completed = toFlag(callMember(item, "Completed", {m_Look.minSecondsForToolComplete}));
            const bool entered = toFlag(readMember(item, "Entered"));
            QString text = head.title;
            if (completed)
                text += Tab + shortDate(readMember(item, "LastDate"), locale) + Tab +
                        hoursAndMinutes(seconds / 60);
            else if (!entered)
                text += Tab + QStringLiteral("N/A") + Tab;
            TreeNode node = SSLessonTree->Nodes().Add(lastLessonKey, tvwChild, head.toolId, text);
            node.setFontBold(m_Look.tool.bold);
            node.setFontSize(m_Look.tool.fontSize);
            node.setBackColor(NoColor);
            node.setForeColor(entered ? m_Look.enteredForeRGB : m_Look.tool.foreRGB);
        }
    }

    if (Unit == m_CurrentUnit)
        SSLessonTree->Nodes().Item(m_CurrentLessonKey).setExpanded(true);
}

} // namespace tallyboard
