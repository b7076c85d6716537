#pragma once

#include <tallyboard/ICollection.h>

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tallyboard::host {

class MenuCollection;

// One item of the course menu (a unit, a lesson or a tool) with the learner's progress on it,
// reached by tools through its member names.
class MenuItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(int IndexKey READ IndexKey WRITE setIndexKey)
    Q_PROPERTY(QString ToolId READ ToolId WRITE setToolId NOTIFY ToolIdChanged)
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(int ItemType READ ItemType WRITE setItemType)
    Q_PROPERTY(double TotalSeconds READ TotalSeconds WRITE setTotalSeconds)
    Q_PROPERTY(QDateTime LastDate READ LastDate WRITE setLastDate)
    Q_PROPERTY(bool Entered READ Entered WRITE setEntered)
    Q_PROPERTY(int TotalMinutes READ TotalMinutes WRITE setTotalMinutes)

public:
    explicit MenuItem(QObject* parent = nullptr);
    ~MenuItem() override;

    int IndexKey() const { return m_indexKey; }
    void setIndexKey(int value) { m_indexKey = value; }
    QString ToolId() const { return m_toolId; }
    void setToolId(const QString& value);
    QString Title() const { return m_title; }
    void setTitle(const QString& value) { m_title = value; }
    int ItemType() const { return m_itemType; }
    void setItemType(int value) { m_itemType = value; }
    double TotalSeconds() const { return m_totalSeconds; }
    void setTotalSeconds(double value) { m_totalSeconds = value; }
    // Invalid: never studied.
    QDateTime LastDate() const { return m_lastDate; }
    void setLastDate(const QDateTime& value) { m_lastDate = value; }
    bool Entered() const { return m_entered; }
    void setEntered(bool value) { m_entered = value; }
    // A lesson's study time: the value given, or else the whole minutes of TotalSeconds as they
    // are now, so that the seconds the tool writes show (0 for no number, clamped to 32 bits).
    int TotalMinutes() const;
    void setTotalMinutes(int value) { m_totalMinutes = value; }

    Q_INVOKABLE bool Completed(short MinSeconds) const { return m_totalSeconds >= MinSeconds; }

signals:
    void ToolIdChanged();

private:
    friend class MenuCollection;
    // The collection that holds the item by its key, told of a new key without a connection of
    // its own: one for each item was a fifth of reading a large course.
    MenuCollection* m_collection = nullptr;
    int m_indexKey = 0;
    QString m_toolId;
    QString m_title;
    int m_itemType = 0;
    double m_totalSeconds = 0;
    QDateTime m_lastDate;
    bool m_entered = false;
    std::optional<int> m_totalMinutes;
};

// The course menu in course order, keyed by ToolId. It owns its items.
class MenuCollection : public QObject, public ICollection {
    Q_OBJECT
    Q_INTERFACES(ICollection)

public:
    explicit MenuCollection(QObject* parent = nullptr);
    ~MenuCollection() override;

    int Count() const override;
    QObject* Item(int Position) const override;
    // The item whose ToolId is Key, letter case included.
    QObject* Item(const QString& Key) const override;

    // Appends; throws AutomationError 424 for no item, 5 for a ToolId already in the collection.
    void add(std::unique_ptr<MenuItem> item);
    // Typed Item(Position), with its error.
    MenuItem* itemAt(int Position) const;
    // Null when no item has the key.
    MenuItem* find(const QString& Key) const;
    // The position of the item with the key, 0 for none.
    int positionOf(const QString& Key) const;
    // Room for count items, made at once.
    void reserve(int count);

private:
    friend class MenuItem;
    std::vector<std::unique_ptr<MenuItem>> m_items;
    // Each key's position while no key has changed since it was added; after a change, a scan.
    QHash<QString, int> m_positionOfKey;
    bool m_keyChanged = false;
};

} // namespace tallyboard::host
