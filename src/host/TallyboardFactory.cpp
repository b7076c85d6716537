// The plug-in's root object: makes the tool for the host.
#include "host/CTallyboard.h"

#include <tallyboard/IClassFactory.h>

namespace tallyboard {

class CTallyboardFactory : public QObject, public IClassFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IClassFactory_iid FILE "tallyboard.json")
    Q_INTERFACES(IClassFactory)

public:
    QObject* CreateInstance(const QString& ProgID) override
    {
        if (ProgID != QLatin1String("Tallyboard.CTallyboard"))
            return nullptr;
        auto* tool = new CTallyboard; // owned by the caller
        ++m_alive;
        connect(tool, &QObject::destroyed, this, [this] { --m_alive; });
        return tool;
    }
    bool CanUnloadNow() const override { return m_alive == 0; }

private:
    int m_alive = 0;
};

} // namespace tallyboard

#include "TallyboardFactory.moc"
