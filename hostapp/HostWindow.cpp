#include "HostWindow.h"

#include "ToolManager.h"
#include "WindowReport.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace tallyboard::host {

HostWindow::HostWindow(QWidget* parent)
    : HostMainWindow(parent)
{
    setObjectName(QStringLiteral("HostWindow"));
    QMenu* tools = menuBar()->addMenu(tr("&Tools"));
    tools->setObjectName(QStringLiteral("menuTools"));
    m_launch = tools->addAction(tr("&Tallyboard"));
    m_launch->setObjectName(QStringLiteral("actionTallyboard"));
    connect(m_launch, &QAction::triggered, this, &HostWindow::launchRequested);

    auto* dock = new QDockWidget(tr("Calls on the host"), this); // owned by the window
    dock->setObjectName(QStringLiteral("hostCallsDock"));
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_calls = new QListWidget(dock); // owned by the dock
    m_calls->setObjectName(QStringLiteral("hostCalls"));
    dock->setWidget(m_calls);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    // Hidden until asked for: the tool centres itself on the screen, and the panel would cover the
    // MDI area's lower part, the tool's exit button with it, on a 1024 x 768 screen. The status bar
    // shows the last call.
    dock->hide();
    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->setObjectName(QStringLiteral("menuView"));
    view->addAction(dock->toggleViewAction());
    statusBar()->showMessage(tr("Ready"));
}

HostWindow::~HostWindow() = default;

void HostWindow::setToolRunning(bool running)
{
    m_launch->setEnabled(!running);
}

void HostWindow::showCall(const HostCall& call)
{
    const QString line = describeCall(call);
    m_calls->addItem(line);
    m_calls->scrollToBottom();
    statusBar()->showMessage(line);
}

void HostWindow::showNote(const QString& text)
{
    m_calls->addItem(tr("host: %1", "a line of the calls on the host").arg(text));
    m_calls->scrollToBottom();
    statusBar()->showMessage(text);
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    HostMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

} // namespace tallyboard::host
