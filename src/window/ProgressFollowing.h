#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace tallyboard {

// Follows the learner's progress file while the host writes it, in place or by a new file renamed
// over it: one reload for each burst of changes, a quiet moment after the last, and none of a file
// caught in the middle of a write (it is read again shortly after, and reloaded as it is once it
// stays that way, so that its faults are reported as a start reports them). A file that goes
// away leaves the board as it was, said once; it is read when it comes back. It never opens the
// file between reads.
class ProgressFollowing : public QObject {
    Q_OBJECT
    // For a look from outside (tests): a reload waiting, and how many there were.
    Q_PROPERTY(bool pending READ pending)
    Q_PROPERTY(int reloads READ reloads)
    Q_PROPERTY(int retries READ retries)

public:
    // A burst of writes ends this long after its last change.
    static constexpr int QuietMilliseconds = 150;
    // A file not whole is looked at again this often, so many times, before it is taken as it is.
    static constexpr int RetryMilliseconds = 200;
    static constexpr int Retries = 3;

    ProgressFollowing(std::function<void()> reload, std::function<void(const QString& text)> report,
                      QObject* parent); // a child of the window

    // Follows path from now on; an empty path follows nothing.
    void follow(const QString& path);
    void stop() { follow(QString()); }
    bool following() const { return !m_path.isEmpty(); }
    // Whether a reload is waiting for its quiet moment or a retry.
    bool pending() const { return m_timer.isActive(); }
    int reloads() const { return m_reloads; }
    // The looks again at a file not whole, in all.
    int retries() const { return m_lookedAgain; }

private:
    void changed();
    void settled();
    void takeUp();
    void watchAgain();

    std::function<void()> m_reload;
    std::function<void(const QString&)> m_report;
    QFileSystemWatcher m_watcher;
    QTimer m_timer;
    QString m_path;
    int m_retries = 0; // since the last change
    int m_lookedAgain = 0;
    int m_reloads = 0;
    bool m_missingSaid = false;
};

} // namespace tallyboard
