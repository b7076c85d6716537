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
    // QFileInfo looks through links here, so a link to a folder counts as a folder and a link
    // whose target is gone as not found.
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
        // The buffer is full, so the file is longer than it was when measured. With a limit of 100
        // and a file first seen at 10 bytes, the buffer goes 11, 22, 44, 88, 101; 101 bytes filled
        // prove the file too large.
        if (filled == content.size()) {
            if (filled > limit)
                break;
            content.resize(qMin(2 * filled, limit + 1));
        }
        // A read may give fewer bytes than asked for; only 0 means the end.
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
    // The tail past the bytes read was never initialised and must not reach the caller.
    content.truncate(filled);
    return content;
}

namespace {

// Where a write to the path lands: the target of a link (of links), or the path itself.
QString writtenPath(const QString& path)
{
    // Going link by link also finds a target that does not exist yet. The count of hops ends a
    // circle of links, which the caller then sees as a path that is still a link.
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

} // namespace

// Every step of the write is checked to its end (each write, the sync, the close, the rename): on
// any failure the temporary file goes and the old file stays as it was.
struct OutputFile::Temporary {
    QByteArray path;
    QByteArray finalName;
    int fd = -1;
    std::unique_ptr<PendingTemporary> pending;
};

OutputFile::OutputFile(const QString& path, const QStringList& reads)
    : m_path(path)
{
    if (path.isEmpty())
        throw AutomationError(AutomationError::BadFileName, QStringLiteral("No file name given"));
    const QString target = writtenPath(path);
    const QFileInfo info(target);
    if (info.isSymLink()) // still a link after writtenPath's hops
        throw refused(QStringLiteral("the links go round in a circle"));
    if (info.exists() && !info.isFile())
        throw refused(info.isDir()
                          ? QStringLiteral("it is a folder, not a file")
                          : QStringLiteral("it is not a regular file (a device, a FIFO or a socket)"));
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        throw refused(folder.exists() ? QStringLiteral("%1 is not a folder").arg(folder.filePath())
                                      : QStringLiteral("the folder %1 does not exist").arg(folder.filePath()));
    const QString key = sameFileKey(target);
    for (const QString& read : reads)
        if (!read.isEmpty() && sameFileKey(read) == key)
            throw refused(QStringLiteral("it is a file this run reads"));

    auto temporary = std::make_unique<Temporary>();
    temporary->finalName = QFile::encodeName(info.absoluteFilePath());
    temporary->path = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".XXXXXX";
    temporary->fd = ::mkstemp(temporary->path.data());
    if (temporary->fd < 0)
        throw refused(QStringLiteral("it cannot be written: %1").arg(systemError(errno)));
    temporary->pending = std::make_unique<PendingTemporary>(temporary->path.constData());
    m_temporary = std::move(temporary);
    if (::fchmod(m_temporary->fd, modeFor(m_temporary->finalName)) != 0)
        failed(errno);
}

OutputFile::~OutputFile()
{
    if (m_temporary)
        discard();
}

AutomationError OutputFile::refused(const QString& reason) const
{
    return AutomationError(AutomationError::BadFileName, QStringLiteral("%1: %2").arg(m_path, reason));
}

void OutputFile::discard()
{
    if (m_temporary->fd >= 0)
        ::close(m_temporary->fd);
    ::unlink(m_temporary->path.constData());
    m_temporary.reset();
}

void OutputFile::failed(int number)
{
    discard();
    throw refused(QStringLiteral("it cannot be written: %1").arg(systemError(number)));
}

void OutputFile::write(QByteArrayView bytes)
{
    if (!m_temporary)
        throw refused(QStringLiteral("it is written already"));
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_temporary->fd, data, std::size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            failed(errno);
        }
        data += written;
        left -= written;
    }
}

void OutputFile::commit()
{
    if (!m_temporary)
        throw refused(QStringLiteral("it is written already"));
    if (::fsync(m_temporary->fd) != 0)
        failed(errno);
    const int fd = std::exchange(m_temporary->fd, -1);
    if (::close(fd) != 0)
        failed(errno);
    if (::rename(m_temporary->path.constData(), m_temporary->finalName.constData()) != 0)
        failed(errno);
    m_temporary.reset();
}

void writeOutputFile(const QString& path, const QByteArray& content, const QStringList& reads)
{
    OutputFile file(path, reads);
    file.write(content);
    file.commit();
}

} // namespace tallyboard
