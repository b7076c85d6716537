#include "HostMainWindow.h"

#include <QMenuBar>
#include <QStatusBar>

namespace tallyboard::host {

HostMainWindow::HostMainWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_mdiArea(new QMdiArea(this))
{
    setWindowTitle(tr("Tallyboard host"));
    setCentralWidget(m_mdiArea);
    // Made now, so that they are part of the window before the executable fills them.
    menuBar();
    statusBar();
}

HostMainWindow::~HostMainWindow() = default;

} // namespace tallyboard::host
