/*
 * Declares the calls through which the host drives a tool, and registers the interface's
 * identifier so that qobject_cast can find it on a plug-in's QObject.
 */
#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtGui/qwindowdefs.h>

// The plug-in interface every tool of the host implements.
class IResTalk {
public:
    virtual ~IResTalk() = default;

    // Mgr arrives as a plain QObject; a tool reaches the manager's calls by casting it to
    // IToolManager.
    virtual bool Init(QObject* Mgr, const QString& ResID, bool UseMainAppResources, qint32 InitType,
                      WId ParentHwnd) = 0;
    virtual void Message(const QVariant& Msg) = 0;
    virtual void Shutdown() = 0;
    virtual void Startup() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual qint32 DirectConnect(QObject* obj, const QString& ResID) = 0;
    // An invalid QVariant is a missing argument.
    virtual void Move(float Left, const QVariant& Top = {}, const QVariant& Width = {},
                      const QVariant& Height = {}) = 0;
    virtual QString ID() const = 0;
};

#define IResTalk_iid "Interfaces.IResTalk/1.0"
Q_DECLARE_INTERFACE(IResTalk, IResTalk_iid)
