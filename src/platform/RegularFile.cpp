#include "RegularFile.h"

#include <tallyboard/AutomationError.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

QString sameFileKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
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
    QSaveFile file(target);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw refuse(QStringLiteral("it cannot be written (%1)").arg(file.errorString()));
}

} // namespace tallyboard
