#pragma once

#include <tallyboard/IToolManager.h>

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace tallyboard::host {

// One call a tool made on the manager, with the arguments its kind carries (the others stay zero).
// The manager's own "ShutdownFailed" record carries the error's number and description in Code and
// Text.
struct HostCall {
    QString call{};
    QString ResID{};
    qint32 Code = 0;
    QString Text{};
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;

    friend bool operator==(const HostCall&, const HostCall&) = default;
};

// The reference host's manager: records what tools tell it and closes the attached tool when it
// asks to be closed.
class ToolManager : public QObject, public IToolManager {
    Q_OBJECT
    Q_INTERFACES(IToolManager)

public:
    explicit ToolManager(QWidget* mainForm = nullptr, QObject* parent = nullptr);
    ~ToolManager() override;

    void ReportShutdown(const QString& ResID, float Left, float Top, float Width, float Height) override;
    void RequestClose(const QString& ResID) override;
    void ReportError(const QString& ResID, qint32 Code, const QString& Text) override;
    QObject* GetMainForm() override;
    QString GetMainResourceName() override;

    void setMainForm(QWidget* mainForm);
    void setMainResourceName(const QString& name);

    // The manager owns the tool from now on; a tool already attached is released without Shutdown.
    // The tool answers to RequestClose for resId; the overload without it takes the tool's ID().
    // Throws AutomationError 424 for no tool, 13 for an object that is no IResTalk.
    void attachTool(std::unique_ptr<QObject> tool, const QString& resId);
    void attachTool(std::unique_ptr<QObject> tool);
    QObject* tool() const { return m_tool.get(); }
    QString toolResId() const { return m_toolResId; }

    // While a hold lasts, a tool closed on its request is shut down but released only when the last
    // hold ends: the host may still be inside one of its calls (a modal show runs the event loop).
    void holdRelease() { ++m_releaseHolds; }
    void endReleaseHold();

    const QList<HostCall>& calls() const { return m_calls; }

signals:
    void called(const tallyboard::host::HostCall& call);
    void toolReleased();

private:
    void record(const HostCall& call);
    void closeTool(QObject* requested);

    QPointer<QWidget> m_mainForm;
    QString m_mainResourceName = QStringLiteral("Resource");
    QList<HostCall> m_calls;
    std::unique_ptr<QObject> m_tool;
    QString m_toolResId;
    bool m_closePending = false;
    int m_releaseHolds = 0;
    QPointer<QObject> m_heldRelease;
};

} // namespace tallyboard::host

Q_DECLARE_METATYPE(tallyboard::host::HostCall)
