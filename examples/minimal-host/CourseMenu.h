#pragma once

#include <tallyboard/ICollection.h>

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

// One item of the course menu: a unit, a lesson or a tool. The tool reads and writes these
// members by name, so their names and types are the contract.
class MenuItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(int IndexKey MEMBER m_indexKey)
    Q_PROPERTY(QString ToolId MEMBER m_toolId)
    Q_PROPERTY(QString Title MEMBER m_title)
    Q_PROPERTY(int ItemType MEMBER m_itemType)
    Q_PROPERTY(double TotalSeconds MEMBER m_totalSeconds)
    Q_PROPERTY(QDateTime LastDate MEMBER m_lastDate)
    Q_PROPERTY(bool Entered MEMBER m_entered)
    Q_PROPERTY(int TotalMinutes READ TotalMinutes)

public:
    enum Type { Lesson = 0, Unit = 1, Tool = 2 };

    MenuItem(const QString& toolId, Type type, const QString& title);

    QString toolId() const { return m_toolId; }

    // The study time a lesson shows: the whole minutes of what the progress file gave it.
    int TotalMinutes() const;
    // Whether the learner has done the item; the rule is the host's.
    Q_INVOKABLE bool Completed(short MinSeconds) const { return m_totalSeconds >= MinSeconds; }

private:
    int m_indexKey;
    QString m_toolId;
    QString m_title;
    int m_itemType;
    double m_totalSeconds = 0;
    QDateTime m_lastDate; // invalid: never studied
    bool m_entered = false;
};

// The menu data: the course's items in menu order, each unit followed by its lessons and each
// lesson by its tools, keyed by ToolId. It owns its items; the tool only points at them.
class CourseMenu : public QObject, public ICollection {
    Q_OBJECT
    Q_INTERFACES(ICollection)

public:
    CourseMenu();

    int Count() const override { return int(m_items.size()); }
    QObject* Item(int Position) const override;
    QObject* Item(const QString& Key) const override;

private:
    void add(const QString& toolId, MenuItem::Type type, const QString& title);

    std::vector<std::unique_ptr<MenuItem>> m_items;
};
