#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

// The information requester's interface for tool folders and resources.
class IPathInfo {
public:
    virtual ~IPathInfo() = default;

    virtual QString GetToolPath(const QString& ToolName, const QString& SubFolder) = 0;
    virtual bool SelectResources(const QString& ResourceName, const QString& Folder) = 0;
};

#define IPathInfo_iid "Interfaces.IPathInfo/1.0"
Q_DECLARE_INTERFACE(IPathInfo, IPathInfo_iid)
