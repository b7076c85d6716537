#include "RegularFile.h"

#include <tallyboard/AutomationError.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <tallyboard/CreateObject.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tallyboard {

QString whyNotARegularFile(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("No file name given");
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("%1 is a folder").arg(path);
    if (!info.exists())
        return QStringLiteral("File not found: %1").arg(path);
    if (!info.isFile())
        return QStringLiteral("%1 is not a regular file").arg(path);
    return {};
}

QString systemError(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

namespace {

QString fileHolding(const void* address)
{
    Dl_info info{};
    if (address && ::dladdr(address, &info) != 0 && info.dli_fname && info.dli_fname[0] == '/')
        return QFile::decodeName(info.dli_fname);
    return {};
}

} // namespace

QStringList programFiles(const void* code)
{
    QStringList files{QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                      fileHolding(reinterpret_cast<const void*>(&CreateObject)), fileHolding(code)};
    files.removeAll(QString());
    return files;
}

QByteArray readRegularFile(const QString& path, qint64 limit)
{
    const QString why = whyNotARegularFile(path);
    if (!why.isEmpty())
        throw AutomationError(AutomationError::FileNotFound, why);
    const QFileInfo info(path);
    if (info.size() > limit)
        throw AutomationError(AutomationError::Overflow,
                              QStringLiteral("%1 is %2 bytes, more than the %3 it may have")
                                  .arg(path)
                                  .arg(info.size())
                                  .arg(limit));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AutomationError(AutomationError::FileNotFound,
                              QStringLiteral("%1 could not be read: %2").arg(path, file.errorString()));
    // Room for what the file holds and a byte more, grown while it grows, up to one byte past the
    // limit: a file that grew meanwhile is still refused, not read whole, and a small file does not
    // cost a buffer of the limit's size.
    QByteArray content(qMin(info.size(), limit) + 1, Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        if (filled == content.size()) {
            if (filled > limit)
                break;
            content.resize(qMin(2 * filled, limit + 1));
        }
        const qint64 got = file.read(content.data() + filled, content.size() - filled);
        if (got < 0)
            throw AutomationError(AutomationError::FileNotFound,
                                  QStringLiteral("%1 could not be read: %2").arg(path, file.errorString()));
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > limit)
        throw AutomationError(
            AutomationError::Overflow,
            QStringLiteral("%1 is more than the %2 bytes it may have").arg(path).arg(limit));
    content.truncate(filled);
    return content;
}

namespace {

// Where a write to the path lands: the target of a link (of links), or the path itself.
QString writtenPath(const QString& path)
{
    QFileInfo info(path);
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

// The real path, through every link; for a file not there yet, its folder's real path and its name.
QString sameFileKey(const QString& path)
{
    const QFileInfo info(path);
    if (const QString canonical = info.canonicalFilePath(); !canonical.isEmpty())
        return canonical;
    if (const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath(); !folder.isEmpty())
        return folder + u'/' + info.fileName();
    return QDir::cleanPath(info.absoluteFilePath());
}

// The temporary file of the write under way: a SIGTERM or SIGINT before its rename removes it, so
// no half-made file is left beside the target.
std::atomic<const char*> pendingTemporary{nullptr};

extern "C" void removePendingTemporary(int signal)
{
    if (const char* path = pendingTemporary.load())
        ::unlink(path);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

class PendingTemporary {
public:
    explicit PendingTemporary(const char* path)
    {
        struct sigaction removing {};
        removing.sa_handler = removePendingTemporary;
        sigemptyset(&removing.sa_mask);
        pendingTemporary.store(path);
        sigaction(SIGTERM, &removing, &m_term);
        sigaction(SIGINT, &removing, &m_int);
    }
    ~PendingTemporary()
    {
        sigaction(SIGTERM, &m_term, nullptr);
        sigaction(SIGINT, &m_int, nullptr);
        pendingTemporary.store(nullptr);
    }
    PendingTemporary(const PendingTemporary&) = delete;
    PendingTemporary& operator=(const PendingTemporary&) = delete;

private:
    struct sigaction m_term {};
    struct sigaction m_int {};
};

// The mode a new file gets: what the umask leaves of rw-rw-rw-, or the old file's.
mode_t modeFor(const QByteArray& target)
{
    struct stat old {};
    if (::stat(target.constData(), &old) == 0)
        return old.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Every step of the write is checked to its end (each write, the sync, the close, the rename): on
// any failure the temporary file goes and the old file stays as it was.
template <typename Refuse> void writeThroughTemporary(const QString& target, const QByteArray& content, const Refuse& refuse)
{
    const QFileInfo info(target);
    const QByteArray finalName = QFile::encodeName(info.absoluteFilePath());
    QByteArray temporary = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        throw refuse(QStringLiteral("it cannot be written: %1").arg(systemError(errno)));
    const PendingTemporary pending(temporary.constData());
    bool open = true;
    const auto fail = [&](int number) {
        if (open)
            ::close(fd);
        ::unlink(temporary.constData());
        return refuse(QStringLiteral("it cannot be written: %1").arg(systemError(number)));
    };
    if (::fchmod(fd, modeFor(finalName)) != 0)
        throw fail(errno);
    const char* data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw fail(errno);
        }
        data += written;
        left -= written;
    }
    if (::fsync(fd) != 0)
        throw fail(errno);
    open = false;
    if (::close(fd) != 0)
        throw fail(errno);
    if (::rename(temporary.constData(), finalName.constData()) != 0)
        throw fail(errno);
}

} // namespace

void writeOutputFile(const QString& path, const QByteArray& content, const QStringList& reads)
{
    const auto refuse = [&path](const QString& reason) {
        return AutomationError(AutomationError::BadFileName, QStringLiteral("%1: %2").arg(path, reason));
    };
    if (path.isEmpty())
        throw AutomationError(AutomationError::BadFileName, QStringLiteral("No file name given"));
    const QString target = writtenPath(path);
    const QFileInfo info(target);
    if (info.isSymLink()) // still a link after writtenPath's hops
        throw refuse(QStringLiteral("the links go round in a circle"));
    if (info.exists() && !info.isFile())
        throw refuse(info.isDir()
                         ? QStringLiteral("it is a folder, not a file")
                         : QStringLiteral("it is not a regular file (a device, a FIFO or a socket)"));
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        throw refuse(folder.exists() ? QStringLiteral("%1 is not a folder").arg(folder.filePath())
                                     : QStringLiteral("the folder %1 does not exist").arg(folder.filePath()));
    const QString key = sameFileKey(target);
    for (const QString& read : reads)
        if (!read.isEmpty() && sameFileKey(read) == key)
            throw refuse(QStringLiteral("it is a file this run reads"));
    writeThroughTemporary(target, content, refuse);
}

} // namespace tallyboard
