#pragma once

#include <tallyboard/IClassFactory.h>
#include <tallyboard/IInfoRequest2.h>
#include <tallyboard/IInfoRequest3.h>
#include <tallyboard/IPathInfo.h>

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace tallyboard::host {

// A tool's SelectResources call.
struct ResourceSelection {
    QString ResourceName;
    QString Folder;

    friend bool operator==(const ResourceSelection&, const ResourceSelection&) = default;
};

// The host's information requester, which tools create by "InfoRequest.CInfoRequestor". Its
// settings and records are the process's: CreateObject makes it without arguments, and the host
// never holds the requesters its tools make.
class CInfoRequestor : public QObject, public IInfoRequest2, public IPathInfo, public IInfoRequest3 {
    Q_OBJECT
    Q_INTERFACES(IInfoRequest2 IPathInfo IInfoRequest3)

public:
    explicit CInfoRequestor(QObject* parent = nullptr);
    ~CInfoRequestor() override;

    // "<tools folder>/<ToolName>/<SubFolder>/", or "<tools folder>/<ToolName>/" for no SubFolder.
    // Throws AutomationError 5 for an empty ToolName.
    QString GetToolPath(const QString& ToolName, const QString& SubFolder) override;
    // Recorded in selectedResources(); always true.
    bool SelectResources(const QString& ResourceName, const QString& Folder) override;

    // Unset or empty: the "tools" folder beside the application's executable.
    static void setToolsFolder(const QString& folder);
    // Stands in for GetToolPath's answer, for hosts that answer otherwise (an empty text, a
    // failure); an empty function restores the usual answer.
    using ToolPathAnswer = std::function<QString(const QString& ToolName, const QString& SubFolder)>;
    static void setToolPathAnswer(ToolPathAnswer answer);
    // False: the factory makes no requester, as for a host whose requester is not installed.
    static void setCreatable(bool creatable);
    static bool creatable();
    static QString toolsFolder();
    // Every selection made through any requester of the process, oldest first.
    static QList<ResourceSelection> selectedResources();
    static void clearSelectedResources();
};

// The root object of the static plug-in serving "InfoRequest.CInfoRequestor".
class InfoRequestorFactory : public QObject, public IClassFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IClassFactory_iid FILE "InfoRequestor.json")
    Q_INTERFACES(IClassFactory)

public:
    QObject* CreateInstance(const QString& ProgID) override;
    bool CanUnloadNow() const override;

private:
    int m_alive = 0;
};

} // namespace tallyboard::host
