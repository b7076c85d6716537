#include "CourseMenu.h"

#include <tallyboard/AutomationError.h>

#include <QStringList>

#include <climits>

namespace {

// The tool takes the unit number from bits 16 to 23 and the number it shows before a lesson's
// title from bits 0 to 7: the second and the last component of "1.<unit>[.<lesson>[.<tool>]]".
int indexKeyOf(const QString& toolId)
{
    const QStringList parts = toolId.split(u'.');
    return parts.at(1).toInt() * 65536 + parts.last().toInt();
}

} // namespace

MenuItem::MenuItem(const QString& toolId, Type type, const QString& title)
    : m_indexKey(indexKeyOf(toolId))
    , m_toolId(toolId)
    , m_title(title)
    , m_itemType(type)
{
}

int MenuItem::TotalMinutes() const
{
    // A progress file may hold any number of seconds; what no int holds shows as none.
    const double minutes = m_totalSeconds / 60;
    return minutes >= INT_MIN && minutes <= INT_MAX ? int(minutes) : 0;
}

CourseMenu::CourseMenu()
{
    add("1.1", MenuItem::Unit, "Hello!");
    add("1.1.1", MenuItem::Lesson, "Hello and goodbye");
    add("1.1.1.1", MenuItem::Tool, "Vocabulary: hola, adiós");
    add("1.1.1.2", MenuItem::Tool, "Dialogue: Good morning");
    add("1.1.2", MenuItem::Lesson, "What's your name?");
    add("1.1.2.1", MenuItem::Tool, "Vocabulary: Names");
    add("1.2", MenuItem::Unit, "Family and Friends");
    add("1.2.1", MenuItem::Lesson, "My family");
    add("1.2.1.1", MenuItem::Tool, "Vocabulary: Family");
    add("1.3", MenuItem::Unit, "Around Town");
    add("1.3.1", MenuItem::Lesson, "Places in town");
    add("1.3.1.1", MenuItem::Tool, "Vocabulary: Places");
}

void CourseMenu::add(const QString& toolId, MenuItem::Type type, const QString& title)
{
    m_items.push_back(std::make_unique<MenuItem>(toolId, type, title));
}

QObject* CourseMenu::Item(int Position) const
{
    if (Position < 1 || Position > Count())
        throw AutomationError(AutomationError::SubscriptOutOfRange);
    return m_items[std::size_t(Position - 1)].get();
}

QObject* CourseMenu::Item(const QString& Key) const
{
    for (const auto& item : m_items)
        if (item->toolId() == Key)
            return item.get();
    throw AutomationError(AutomationError::InvalidArgument, QStringLiteral("No menu item has the key ") + Key);
}
