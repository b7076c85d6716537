// A class factory linked into the test itself, as a host registers its own classes.
#include "LiveObjectCounter.h"

#include <tallyboard/IClassFactory.h>

#include <QObject>

class StaticTestFactory : public QObject, public IClassFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IClassFactory_iid FILE "StaticTestFactory.json")
    Q_INTERFACES(IClassFactory)

public:
    QObject* CreateInstance(const QString& ProgID) override
    {
        if (ProgID != QLatin1String("Tests.CStaticThing") && ProgID != QLatin1String("Tests.CEverywhere"))
            return nullptr;
        auto* object = new QObject; // owned by the caller
        object->setObjectName(QStringLiteral("static:") + ProgID);
        return m_live.track(object);
    }
    bool CanUnloadNow() const override { return m_live.none(); }

private:
    LiveObjectCounter m_live;
};

#include "StaticTestFactory.moc"
