#pragma once

#include <tallyboard/IToolManager.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

// The host's manager, handed to the tool's Init: the tool reports to it and asks it to close.
class HostManager : public QObject, public IToolManager {
    Q_OBJECT
    Q_INTERFACES(IToolManager)

public:
    explicit HostManager(QWidget* mainForm);

    void ReportShutdown(const QString& ResID, float Left, float Top, float Width, float Height) override;
    void RequestClose(const QString& ResID) override;
    void ReportError(const QString& ResID, qint32 Code, const QString& Text) override;
    QObject* GetMainForm() override { return m_mainForm; }
    QString GetMainResourceName() override { return QStringLiteral("MinimalHost"); }

    int errorsReported() const { return m_errors; }

signals:
    // Sent from inside the tool's own call: the receiver answers with Shutdown once that returns.
    void closeRequested();

private:
    QPointer<QWidget> m_mainForm;
    int m_errors = 0;
};
