#include "RegularFile.h"

#include <QFileInfo>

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

} // namespace tallyboard
