#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace tallyboard::host {

// tallyboard-host --watch: the skin's folder, its Gui folder and every file in them watched, and
// changed() once for a burst of saves, a quiet moment after the last (an editor writes a file in
// more than one step, or a new file renamed over the old).
class SkinWatch : public QObject {
    Q_OBJECT

public:
    static constexpr int QuietMilliseconds = 300;

    explicit SkinWatch(const QString& skinFolder, QObject* parent = nullptr);

signals:
    void changed();

private:
    void watchAgain();

    QString m_folder;
    QFileSystemWatcher m_watcher;
    QTimer m_quiet;
};

} // namespace tallyboard::host
