#pragma once

#include <QObject>

// Counts the objects a test factory made that are still alive, for CanUnloadNow.
class LiveObjectCounter {
public:
    QObject* track(QObject* object)
    {
        ++m_alive;
        QObject::connect(object, &QObject::destroyed, [this] { --m_alive; });
        return object;
    }
    bool none() const { return m_alive == 0; }

private:
    int m_alive = 0;
};
