#pragma once

#include "HostMainWindow.h"

class QAction;
class QListWidget;

namespace tallyboard::host {

struct HostCall;

// The reference host's main window as tallyboard-host shows it: a Tools menu to launch the
// Tallyboard, a status bar, and a panel listing every call the tool makes on the host (shown from
// the View menu).
class HostWindow : public HostMainWindow {
    Q_OBJECT

public:
    explicit HostWindow(QWidget* parent = nullptr);
    ~HostWindow() override;

    QAction* launchAction() const { return m_launch; }
    QListWidget* callList() const { return m_calls; }

    // Off while a tool runs: one Tallyboard at a time.
    void setToolRunning(bool running);
    void showCall(const HostCall& call);
    void showNote(const QString& text);

signals:
    void launchRequested();
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* m_launch;    // owned by the Tools menu
    QListWidget* m_calls; // owned by the dock panel
};

} // namespace tallyboard::host
