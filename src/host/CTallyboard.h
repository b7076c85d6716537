#pragma once

#include <tallyboard/IInfoRequest2.h>
#include <tallyboard/IInfoRequest3.h>
#include <tallyboard/IPathInfo.h>
#include <tallyboard/IResTalk.h>
#include <tallyboard/IResTalk2.h>
#include <tallyboard/IToolManager.h>

#include "ToolServices.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace tallyboard {

class frmTallyboard;

// The tool as the host sees it: created by its identifier "Tallyboard.CTallyboard", driven through
// IResTalk (and IResTalk2); it owns the tool's window and passes the window's close requests to
// the host.
class CTallyboard : public QObject, public IResTalk, public IResTalk2 {
    Q_OBJECT
    Q_INTERFACES(IResTalk IResTalk2)

public:
    CTallyboard();
    ~CTallyboard() override;

    bool Init(QObject* Mgr, const QString& ResID, bool UseMainAppResources, qint32 InitType,
              WId ParentHwnd) override;
    void Message(const QVariant& Msg) override;
    void Shutdown() override;
    void Startup() override;
    void Show() override;
    void Hide() override;
    qint32 DirectConnect(QObject* obj, const QString& ResID) override;
    void Move(float Left, const QVariant& Top = {}, const QVariant& Width = {},
              const QVariant& Height = {}) override;
    QString ID() const override;

    QWidget* window() const override;
    void Reload() override;
    QString version() const override;
    void setFollowProgressFile(bool follow) override;
    void setKeyboardNavigation(bool on) override;

private:
    void attachWindow();
    bool trap(qint32 code, const QString& text);
    void giveHostWindowBack();
    // Throws 424 unless Init has returned True.
    void requireInitialised() const;
    void ProgressDataFileMessage(const QString& path);
    void relayUserClose();
    IToolManager* manager() const;
    frmTallyboard& form() const;

    // First: the tool's texts and accessible trees are there before its window is.
    ToolServices m_services;
    WId m_ParentHwnd = 0;
    QPointer<QObject> m_Mgr; // the host's
    QString m_ResID;
    qint32 m_InitType = 0;
    IInfoRequest3* m_InfoRequest3 = nullptr;
    IPathInfo* m_PathInfo = nullptr;
    IInfoRequest2* m_InfoRequest2 = nullptr;
    std::unique_ptr<QObject> m_InfoRequestor; // the one object behind the three interfaces
    // Ours, but it may sit in the host's widget tree, which would delete it with the host's window.
    QPointer<frmTallyboard> m_MyForm;
    bool m_DisabledHostWindow = false;
    bool m_Initialised = false; // Init returned True
};

} // namespace tallyboard
