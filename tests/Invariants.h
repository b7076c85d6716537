#pragma once

// What the tool promises its host whatever it is handed: the learner's progress file is never
// written, the host window is given back, and nothing of the tool outlives it. The tool tests'
// fixture checks these after every test function.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTreeView>
#include <QtTest>

#include <sys/inotify.h>
#include <unistd.h>

#include <memory>

namespace tallyboard::testing {

// Watches a progress file from before the tool is given it. An existing file keeps its bytes and
// modification time and is never opened for writing (inotify reports that for root too); a missing
// one may be created, but empty.
class ProgressFileWatch {
public:
    explicit ProgressFileWatch(const QString& path)
        : m_path(QFileInfo(path).absoluteFilePath())
        , m_existed(QFileInfo(path).isFile())
    {
        if (m_existed) {
            QFile file(m_path);
            if (file.open(QIODevice::ReadOnly))
                m_bytes = file.readAll();
            m_modified = QFileInfo(m_path).lastModified();
        }
        m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // The folder is watched, so that a file made in the file's place is seen too.
        const QByteArray folder = QFile::encodeName(QFileInfo(m_path).path());
        if (m_inotify >= 0)
            inotify_add_watch(m_inotify, folder.constData(), IN_MODIFY | IN_CLOSE_WRITE);
    }
    ~ProgressFileWatch()
    {
        if (m_inotify >= 0)
            ::close(m_inotify);
    }
    ProgressFileWatch(const ProgressFileWatch&) = delete;
    ProgressFileWatch& operator=(const ProgressFileWatch&) = delete;

    void verify() const
    {
        const QString name = QFileInfo(m_path).fileName();
        bool modified = false;
        bool closedAfterWriting = false;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t length; m_inotify >= 0 && (length = ::read(m_inotify, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && QFile::decodeName(event->name) == name) {
                    modified |= (event->mask & IN_MODIFY) != 0;
                    closedAfterWriting |= (event->mask & IN_CLOSE_WRITE) != 0;
                }
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        QVERIFY2(!modified, qPrintable(m_path + QStringLiteral(" was written")));
        if (m_existed) {
            QVERIFY2(!closedAfterWriting, qPrintable(m_path + QStringLiteral(" was opened for writing")));
            QFile file(m_path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(m_path + QStringLiteral(" is gone")));
            QVERIFY2(file.readAll() == m_bytes, qPrintable(m_path + QStringLiteral(" changed")));
            QCOMPARE(QFileInfo(m_path).lastModified(), m_modified);
        } else if (QFileInfo(m_path).isFile()) {
            QCOMPARE(QFileInfo(m_path).size(), 0);
        }
    }

private:
    QString m_path;
    bool m_existed;
    QByteArray m_bytes;
    QDateTime m_modified;
    int m_inotify = -1;
};

// The tool's window between events: no busy pointer (the hand over a node is its own), both
// trees drawing, no guard left set.
inline void verifyWindowAtRest(const QWidget* window)
{
    const QCursor* pointer = QGuiApplication::overrideCursor();
    QVERIFY2(!pointer || pointer->shape() != Qt::WaitCursor, "the busy pointer is left");
    for (const char* name : {"SSUnitTree", "SSLessonTree"}) {
        const QTreeView* tree = window->findChild<QTreeView*>(QLatin1String(name));
        QVERIFY2(tree && tree->updatesEnabled(), name);
    }
    for (const char* flag : {"ProgrammaticClick", "FillingLessonTree", "InUnitClick"})
        QVERIFY2(!window->property(flag).toBool(), flag);
}

// Open files of the process under any of the folders or at any of the paths.
inline QStringList openFilesUnder(const QStringList& places)
{
    QStringList open;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& entry : descriptors.entryList(QDir::Files | QDir::System)) {
        const QString target = QFile::symLinkTarget(descriptors.filePath(entry));
        for (const QString& place : places)
            if (!place.isEmpty() && (target == place || target.startsWith(place + u'/')))
                open << target;
    }
    return open;
}

// After the tool is gone: no window, no override cursor, the host window enabled, no open file.
inline void verifyNothingLeftBehind(const QWidget* hostWindow, const QStringList& places)
{
    for (const QWidget* widget : QApplication::allWidgets())
        QVERIFY2(widget->objectName() != QLatin1String("frmTallyboard"), "the tool's window is left");
    QVERIFY2(!QGuiApplication::overrideCursor(), "an override cursor is left");
    if (hostWindow)
        QVERIFY2(hostWindow->isEnabled(), "the host window is left disabled");
    QCOMPARE(openFilesUnder(places), QStringList());
}

} // namespace tallyboard::testing
