/*
 * Reads, writes and calls the members of menu items so that a failure tells which item and member
 * it concerns. Each accessor runs its work inside aboutItem, which passes an AutomationError to
 * throwAboutItem to be thrown again with a fuller text and the same number.
 */
#include "MenuItems.h"

#include "platform/Conversions.h"

#include <tallyboard/AutomationError.h>
#include <tallyboard/ICollection.h>

namespace tallyboard {

// No object and an object that is not a collection give the same error.
ICollection& menuCollection(QObject* menuData)
{
    auto* collection = qobject_cast<ICollection*>(menuData);
    if (!collection)
        throw AutomationError(AutomationError::ObjectRequired, QStringLiteral("There is no menu data"));
    return *collection;
}

void throwAboutItem(const QObject* item, const char* member, int position, const AutomationError& error)
{
    QString toolId;
    try {
        // Skipped when ToolId is the member that failed, as reading it again would not help. A
        // failure here is swallowed so that the first error is the one reported.
        if (item && qstrcmp(member, itemMember::ToolId.name()) != 0)
            toolId = toText(itemMember::ToolId.read(item));
    } catch (const AutomationError&) {
    }
    // With ToolId "1.3" and a failing IndexKey the text starts: The item "1.3", member IndexKey.
    // Position 0 means unknown.
    const QString which = !toolId.isNull()  ? QStringLiteral("The item \"%1\"").arg(toolId)
                          : position > 0    ? QStringLiteral("The item at position %1").arg(position)
                                            : QStringLiteral("An item whose ToolId cannot be read");
    throw AutomationError(error.number(), QStringLiteral("%1, member %2: %3")
                                              .arg(which, QLatin1String(member), error.description()));
}

// The conversion runs inside the wrapped work, so a value of the wrong kind is reported like a
// failed read.
qint32 itemInt32(const QObject* item, const Member& member, int position)
{
    return aboutItem(item, member.name(), position, [&] { return toInt32(member.read(item)); });
}

qint16 itemInt16(const QObject* item, const Member& member, int position)
{
    return aboutItem(item, member.name(), position, [&] { return toInt16(member.read(item)); });
}

bool itemFlag(const QObject* item, const Member& member, int position)
{
    return aboutItem(item, member.name(), position, [&] { return toFlag(member.read(item)); });
}

QString itemText(const QObject* item, const Member& member, int position)
{
    return aboutItem(item, member.name(), position, [&] { return toText(member.read(item)); });
}

// Hands the value over unconverted; a caller's own conversion needs its own aboutItem.
QVariant itemValue(const QObject* item, const Member& member, int position)
{
    return aboutItem(item, member.name(), position, [&] { return member.read(item); });
}

void writeItem(QObject* item, const Member& member, const QVariant& value, int position)
{
    aboutItem(item, member.name(), position, [&] { member.write(item, value); });
}

bool itemCompleted(QObject* item, const QVariantList& minSeconds, int position)
{
    return aboutItem(item, itemMember::Completed.name(), position,
                     [&] { return toFlag(itemMember::Completed.call(item, minSeconds)); });
}

} // namespace tallyboard
