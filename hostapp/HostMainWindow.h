#pragma once

#include <QMainWindow>
#include <QMdiArea>

namespace tallyboard::host {

// The reference host's main window: tools find its MDI area ("MDIClient") and embed themselves
// there. The menu bar and status bar are the executable's to fill.
class HostMainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit HostMainWindow(QWidget* parent = nullptr);
    ~HostMainWindow() override;

    QMdiArea* mdiArea() const { return m_mdiArea; }

private:
    QMdiArea* m_mdiArea; // the window's central widget, owned by it
};

} // namespace tallyboard::host
