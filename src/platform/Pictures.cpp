#include "Pictures.h"

#include "PlainBitmap.h"
#include "RegularFile.h"

#include <tallyboard/AutomationError.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

namespace tallyboard {

namespace {

void requireRegularFile(const QString& path)
{
    if (const QString problem = whyNotARegularFile(path); !problem.isEmpty())
        throw AutomationError(AutomationError::FileNotFound, problem);
}

[[noreturn]] void throwInvalidPicture(const QString& path, const QString& why)
{
    throw AutomationError(AutomationError::InvalidPicture,
                          QStringLiteral("Invalid picture: %1 (%2)").arg(path, why));
}

// Qt's bitmap reader makes up the rows a cut-off bitmap lacks instead of failing; the bitmap file
// header gives the length the file must have.
void requireWholeBitmap(const QString& path)
{
    constexpr qint64 SignatureAndSize = 6;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray header = file.read(SignatureAndSize);
    if (header.size() < SignatureAndSize || !header.startsWith("BM"))
        return;
    if (qFromLittleEndian<quint32>(header.constData() + 2) > quint64(file.size()))
        throwInvalidPicture(path, QStringLiteral("the bitmap is cut short"));
}

QImage readImage(const QString& path, const QByteArray& format)
{
    QImageReader reader(path, format);
    reader.setDecideFormatFromContent(format.isEmpty());
    QImage image = reader.read();
    if (image.isNull())
        throwInvalidPicture(path, reader.errorString());
    return image;
}

// The cursor file header: the directory (reserved 0, type 2, count) and its first entry, whose
// fourth and fifth words are the hot spot.
QPoint cursorHotSpot(const QString& path)
{
    constexpr qint64 DirectorySize = 6;
    constexpr qint64 EntrySize = 16;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AutomationError(AutomationError::FileNotFound,
                              QStringLiteral("%1 could not be opened: %2").arg(path, file.errorString()));
    const QByteArray header = file.read(DirectorySize + EntrySize);
    if (header.size() < DirectorySize + EntrySize)
        throwInvalidPicture(path, QStringLiteral("the file is too short for a cursor"));
    const auto word = [&](qsizetype offset) {
        return qFromLittleEndian<quint16>(header.constData() + offset);
    };
    if (word(0) != 0 || word(2) != 2 || word(4) == 0)
        throwInvalidPicture(path, QStringLiteral("not a cursor file"));
    return QPoint(word(DirectorySize + 4), word(DirectorySize + 6));
}

} // namespace

QPixmap LoadPicture(const QString& path)
{
    requireRegularFile(path);
    std::optional<QImage> image = readPlainBitmap(path);
    if (!image)
        image = readImage(path, {});
    requireWholeBitmap(path);
    return QPixmap::fromImage(*std::move(image));
}

QCursor LoadCursor(const QString& path)
{
    requireRegularFile(path);
    const QPoint hotSpot = cursorHotSpot(path);
    const QImage image = readImage(path, "ico");
    return QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
}

} // namespace tallyboard
