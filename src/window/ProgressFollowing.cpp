#include "ProgressFollowing.h"

#include "model/ProgressFile.h"
#include "platform/Logging.h"

#include <QFileInfo>

namespace tallyboard {

ProgressFollowing::ProgressFollowing(std::function<void()> reload, std::function<void(const QString& text)> report,
                                     QObject* parent)
    : QObject(parent)
    , m_reload(std::move(reload))
    , m_report(std::move(report))
{
    setObjectName(QStringLiteral("progressFollowing"));
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ProgressFollowing::settled);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &ProgressFollowing::changed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &ProgressFollowing::changed);
}

void ProgressFollowing::follow(const QString& path)
{
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_timer.stop();
    m_retries = 0;
    m_missingSaid = false;
    m_path = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    watchAgain();
}

// A file replaced by a rename is a new file, which a watch on the old one does not see: the
// folder is watched too, and the file taken up again at each change.
void ProgressFollowing::watchAgain()
{
    if (m_path.isEmpty())
        return;
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!m_watcher.directories().contains(folder) && QFileInfo(folder).isDir())
        m_watcher.addPath(folder);
    if (!m_watcher.files().contains(m_path) && QFileInfo(m_path).isFile())
        m_watcher.addPath(m_path);
}

void ProgressFollowing::changed()
{
    watchAgain();
    m_retries = 0;
    m_timer.start(QuietMilliseconds); // again at every change: one reload for the burst
}

void ProgressFollowing::settled()
{
    // A timer's handler: what fails here (a manager gone, a collection gone) ends quietly.
    try {
        takeUp();
    } catch (const std::exception& failure) {
        logSwallowed("ProgressFollowing", failure);
    }
}

void ProgressFollowing::takeUp()
{
    if (m_path.isEmpty())
        return;
    watchAgain();
    if (!QFileInfo::exists(m_path)) {
        if (!m_missingSaid)
            m_report(QStringLiteral("The progress file %1 is gone; the board shows what it last read").arg(m_path));
        m_missingSaid = true;
        return;
    }
    m_missingSaid = false;
    if (whyNotWhole(m_path) && m_retries < Retries) {
        ++m_retries; // caught in the middle of a write, most likely
        ++m_lookedAgain;
        m_timer.start(RetryMilliseconds);
        return;
    }
    m_retries = 0;
    ++m_reloads;
    m_reload();
}

} // namespace tallyboard
