/*
 * Keeps menu items in order and finds them by position or by key. Positions start at 1, so 0 is
 * free to mean that no item has the key. Lookups by key go through a hash until a held item's key
 * changes; that item then sets a flag in its collection, and from there on keys are found by
 * scanning the items.
 */
#include "MenuData.h"

#include <tallyboard/AutomationError.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tallyboard::host {

MenuItem::MenuItem(QObject* parent)
    : QObject(parent)
{
}

MenuItem::~MenuItem() = default;

int MenuItem::TotalMinutes() const
{
    if (m_totalMinutes)
        return *m_totalMinutes;
    // Clamping does not catch NaN, and converting it to int is undefined.
    if (std::isnan(m_totalSeconds))
        return 0;
    // Cut towards zero: 119 seconds give 1, -90 give -1. The clamp comes before the conversion,
    // which is undefined outside int's range.
    const double minutes = std::trunc(m_totalSeconds / 60);
    return int(std::clamp(minutes, double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

void MenuItem::setToolId(const QString& value)
{
    if (value == m_toolId)
        return;
    m_toolId = value;
    // Set before the signal, so that a slot looking up the new key already gets the scan.
    if (m_collection)
        m_collection->m_keyChanged = true;
    emit ToolIdChanged();
}

MenuCollection::MenuCollection(QObject* parent)
    : QObject(parent)
{
}

MenuCollection::~MenuCollection() = default;

int MenuCollection::Count() const
{
    return int(m_items.size());
}

QObject* MenuCollection::Item(int Position) const
{
    return itemAt(Position);
}

QObject* MenuCollection::Item(const QString& Key) const
{
    if (MenuItem* item = find(Key))
        return item;
    throw AutomationError(AutomationError::InvalidArgument,
                          QStringLiteral("No menu item has the key \"%1\"").arg(Key));
}

void MenuCollection::add(std::unique_ptr<MenuItem> item)
{
    if (!item)
        throw AutomationError(AutomationError::ObjectRequired, QStringLiteral("No menu item to add"));
    const QString key = item->ToolId();
    bool taken = false;
    if (m_keyChanged) {
        taken = find(key) != nullptr;
    } else {
        // A new key is entered with 0, which no item's position can be; for the third item it then
        // becomes 3. A taken key keeps its entry.
        int& position = m_positionOfKey[key]; // one look-up for the check and the entry
        taken = position != 0;
        if (!taken)
            position = Count() + 1;
    }
    if (taken)
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("The menu already holds an item with the key \"%1\"").arg(key));
    item->m_collection = this;
    m_items.push_back(std::move(item));
}

void MenuCollection::reserve(int count)
{
    // A negative count would turn into a huge size_t.
    m_items.reserve(std::size_t(std::max(count, 0)));
    m_positionOfKey.reserve(count);
}

MenuItem* MenuCollection::itemAt(int Position) const
{
    if (Position < 1 || Position > Count())
        throw AutomationError(
            AutomationError::SubscriptOutOfRange,
            QStringLiteral("Menu position %1 is not from 1 to %2").arg(Position).arg(Count()));
    return m_items[std::size_t(Position - 1)].get();
}

int MenuCollection::positionOf(const QString& Key) const
{
    if (!m_keyChanged)
        return m_positionOfKey.value(Key);
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->ToolId() == Key)
            return int(i) + 1;
    return 0;
}

MenuItem* MenuCollection::find(const QString& Key) const
{
    const int position = positionOf(Key);
    return position > 0 ? m_items[std::size_t(position - 1)].get() : nullptr;
}

} // namespace tallyboard::host
