// A plug-in library in the folder "tallyboard" of a library path, where CreateObject looks before
// it looks in the library paths themselves.
#include "LiveObjectCounter.h"

#include <tallyboard/IClassFactory.h>

#include <QObject>

class NestedTestFactory : public QObject, public IClassFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IClassFactory_iid FILE "NestedTestFactory.json")
    Q_INTERFACES(IClassFactory)

public:
    QObject* CreateInstance(const QString& ProgID) override
    {
        if (ProgID != QLatin1String("Tests.CNested") && ProgID != QLatin1String("Tests.CInBoth"))
            return nullptr;
        auto* object = new QObject; // owned by the caller
        object->setObjectName(QStringLiteral("nested:") + ProgID);
        return m_live.track(object);
    }
    bool CanUnloadNow() const override { return m_live.none(); }

private:
    LiveObjectCounter m_live;
};

#include "NestedTestFactory.moc"
