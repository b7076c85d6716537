#pragma once

#include <tallyboard/IClassFactory.h>
#include <tallyboard/IInfoRequest2.h>
#include <tallyboard/IInfoRequest3.h>
#include <tallyboard/IPathInfo.h>

#include <QObject>
#include <QString>

// The information requester. The tool creates it itself, by the identifier
// "InfoRequest.CInfoRequestor", and asks one object for all three interfaces.
class InfoRequester : public QObject, public IInfoRequest2, public IPathInfo, public IInfoRequest3 {
    Q_OBJECT
    Q_INTERFACES(IInfoRequest2 IPathInfo IInfoRequest3)

public:
    // The folder that holds each tool's folder ("<tools>/Tallyboard/tallyboard.cfg").
    static void setToolsFolder(const QString& folder);

    // "<tools>/<ToolName>/" or "<tools>/<ToolName>/<SubFolder>/", with the trailing "/".
    QString GetToolPath(const QString& ToolName, const QString& SubFolder) override;
    // The tool ignores the result; this host has one set of resources.
    bool SelectResources(const QString& ResourceName, const QString& Folder) override;
};

// The root object of the static plug-in that serves the requester to CreateObject.
class InfoRequesterFactory : public QObject, public IClassFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IClassFactory_iid FILE "InfoRequester.json")
    Q_INTERFACES(IClassFactory)

public:
    QObject* CreateInstance(const QString& ProgID) override;
    bool CanUnloadNow() const override { return true; }
};
