#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

// The host's manager object, handed to a tool's Init.
class IToolManager {
public:
    virtual ~IToolManager() = default;

    // Placement in twips, sent once when the tool shuts down.
    virtual void ReportShutdown(const QString& ResID, float Left, float Top, float Width, float Height) = 0;
    virtual void RequestClose(const QString& ResID) = 0;
    virtual void ReportError(const QString& ResID, qint32 Code, const QString& Text) = 0;
    // The host's main window, a QWidget.
    virtual QObject* GetMainForm() = 0;
    virtual QString GetMainResourceName() = 0;
};

#define IToolManager_iid "Interfaces.IToolManager/1.0"
Q_DECLARE_INTERFACE(IToolManager, IToolManager_iid)
