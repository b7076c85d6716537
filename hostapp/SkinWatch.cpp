/*
 * File and directory notices run through one handler, which first brings the watch list up to date
 * and then starts a single-shot timer whose timeout is the changed() signal.
 */
#include "SkinWatch.h"

#include <QDir>
#include <QFileInfo>

namespace tallyboard::host {

SkinWatch::SkinWatch(const QString& skinFolder, QObject* parent)
    : QObject(parent)
    , m_folder(skinFolder)
{
    m_quiet.setSingleShot(true);
    connect(&m_quiet, &QTimer::timeout, this, &SkinWatch::changed);
    const auto seen = [this] {
        watchAgain(); // a file renamed into place is a new file
        // Starting a running timer restarts it: notices at 0, 100 and 250 ms give one changed(),
        // at 550 ms.
        m_quiet.start(QuietMilliseconds);
    };
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, seen);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, seen);
    watchAgain();
}

void SkinWatch::watchAgain()
{
    QStringList paths;
    for (const QString& folder : {m_folder, m_folder + QStringLiteral("/Gui")}) {
        if (!QFileInfo(folder).isDir())
            continue;
        paths << folder;
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
            paths << file.absoluteFilePath();
    }
    // The watcher drops a file that is removed or renamed away, so its replacement under the same
    // name counts as unwatched here and is added again.
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    QStringList added;
    for (const QString& path : paths)
        if (!watched.contains(path))
            added << path;
    if (!added.isEmpty())
        m_watcher.addPaths(added);
}

} // namespace tallyboard::host
