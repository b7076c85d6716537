// A plug-in library found in a folder of the application's library paths. Its requester mimics
// the host's information requester: three interfaces on one object.
#include "LiveObjectCounter.h"

#include <tallyboard/AutomationError.h>
#include <tallyboard/IClassFactory.h>
#include <tallyboard/IInfoRequest2.h>
#include <tallyboard/IInfoRequest3.h>
#include <tallyboard/IPathInfo.h>

#include <QObject>

// Q_INTERFACES has to name each of the three, because CreateInstance hands the object out as a
// plain QObject and qobject_cast finds only the interfaces listed there.
class TestRequester : public QObject, public IInfoRequest2, public IPathInfo, public IInfoRequest3 {
    Q_OBJECT
    Q_INTERFACES(IInfoRequest2 IPathInfo IInfoRequest3)

public:
    QString GetToolPath(const QString& ToolName, const QString& SubFolder) override
    {
        // The comparison minds letter case, so "known" throws as well. For "Known" the sub-folder
        // is appended as given: "Data" gives "/tools/Known/Data", an empty one "/tools/Known/".
        if (ToolName != QLatin1String("Known"))
            throw AutomationError(AutomationError::InvalidArgument,
                                  QStringLiteral("unknown tool ") + ToolName);
        return QStringLiteral("/tools/Known/") + SubFolder;
    }
    bool SelectResources(const QString&, const QString&) override { return true; }
};

class SharedTestFactory : public QObject, public IClassFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IClassFactory_iid FILE "SharedTestFactory.json")
    Q_INTERFACES(IClassFactory)

public:
    QObject* CreateInstance(const QString& ProgID) override
    {
        QObject* object = nullptr; // owned by the caller
        if (ProgID == QLatin1String("Tests.CRequester"))
            object = new TestRequester;
        else if (ProgID == QLatin1String("Tests.CEverywhere") || ProgID == QLatin1String("Tests.CInBoth") ||
                 ProgID == QLatin1String("Tests.CListedButNotMade"))
            object = new QObject;
        else
            return nullptr;
        // The prefix tells a test which factory answered, since NestedTestFactory makes
        // Tests.CInBoth too and StaticTestFactory makes Tests.CEverywhere.
        object->setObjectName(QStringLiteral("shared:") + ProgID);
        return m_live.track(object);
    }
    bool CanUnloadNow() const override { return m_live.none(); }

private:
    // The counter's connections hold its address, so the factory must outlive the objects it made;
    // CanUnloadNow turns true once the last of them is destroyed.
    LiveObjectCounter m_live;
};

#include "SharedTestFactory.moc"
