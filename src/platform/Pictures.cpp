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
    // A file that cannot be opened or does not start with "BM" is passed over here, as this check
    // concerns bitmaps alone.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray header = file.read(SignatureAndSize);
    if (header.size() < SignatureAndSize || !header.startsWith("BM"))
        return;
    // The length is the 32-bit number after the two signature bytes. A header that says 1078 in a
    // file of 1000 bytes is refused; extra bytes at the end are accepted.
    if (qFromLittleEndian<quint32>(header.constData() + 2) > quint64(file.size()))
        throwInvalidPicture(path, QStringLiteral("the bitmap is cut short"));
}

// A picture's size as its header gives it (a top-down bitmap's height is negative), refused past the
// limit before it is decoded, and the decoded picture's again for a header that gave none. (Qt's
// own allocation limit is the whole application's, which a plug-in leaves to its host.)
void requireWithin(const QString& path, QSize size, QSize limit)
{
    const qint64 width = qAbs(qint64(size.width()));
    const qint64 height = qAbs(qint64(size.height()));
    if (width > limit.width() || height > limit.height())
        throwInvalidPicture(path, QStringLiteral("%1 x %2 pixels, more than the %3 x %4 the tool reads")
                                      .arg(width)
                                      .arg(height)
                                      .arg(limit.width())
                                      .arg(limit.height()));
}

QImage readImage(const QString& path, const QByteArray& format, QSize limit)
{
    QImageReader reader(path, format);
    reader.setDecideFormatFromContent(format.isEmpty());
    requireWithin(path, reader.size(), limit);
    QImage image = reader.read();
    if (image.isNull())
        throwInvalidPicture(path, reader.errorString());
    requireWithin(path, image.size(), limit);
    return image;
}

const QSize PictureLimit(MaxPictureWidth, MaxPictureHeight);
const QSize CursorLimit(MaxCursorSide, MaxCursorSide);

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
    // Type 2 marks a cursor. An icon has the same layout but other data in the hot spot's place,
    // so it must not get past this test.
    if (word(0) != 0 || word(2) != 2 || word(4) == 0)
        throwInvalidPicture(path, QStringLiteral("not a cursor file"));
    // The entry starts at byte 6, which puts x at byte 10 and y at byte 12.
    return QPoint(word(DirectorySize + 4), word(DirectorySize + 6));
}

} // namespace

QPixmap LoadPicture(const QString& path)
{
    requireRegularFile(path);
    {
        QImageReader header(path);
        header.setDecideFormatFromContent(true);
        if (header.canRead())
            requireWithin(path, header.size(), PictureLimit);
    }
    std::optional<QImage> image = readPlainBitmap(path);
    if (!image)
        image = readImage(path, {}, PictureLimit);
    requireWholeBitmap(path);
    return QPixmap::fromImage(*std::move(image));
}

namespace {

QPixmap cursorPixmap(const QString& path, QPoint& hotSpot)
{
    requireRegularFile(path);
    hotSpot = cursorHotSpot(path);
    return QPixmap::fromImage(readImage(path, "ico", CursorLimit));
}

// The double-size file to load, or none.
QString doubleSizeFile(const QString& path, qreal devicePixelRatio)
{
    // Any ratio above 1 asks for the double size, 1.25 as well as 2.
    if (devicePixelRatio <= 1 || path.isEmpty())
        return {};
    const QString candidate = doubleSizeName(path);
    return QFileInfo(candidate).isFile() ? candidate : QString();
}

constexpr qreal DoubleSize = 2;

} // namespace

QCursor LoadCursor(const QString& path)
{
    // Filled by cursorPixmap, so that call has to come before the cursor is built.
    QPoint hotSpot;
    const QPixmap pixmap = cursorPixmap(path, hotSpot);
    return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

QString doubleSizeName(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return suffix.isEmpty() ? base + QStringLiteral("@2x") : base + QStringLiteral("@2x.") + suffix;
}

QPixmap loadSkinPicture(const QString& path, qreal devicePixelRatio)
{
    const QString doubled = doubleSizeFile(path, devicePixelRatio);
    if (doubled.isEmpty())
        return LoadPicture(path);
    QPixmap picture = LoadPicture(doubled);
    // One that is not exactly twice the plain picture (another skin's, left behind by a copy) is
    // not drawn: the plain one is, scaled, as where there is no double.
    if (picture.size() != QImageReader(path).size() * 2)
        return LoadPicture(path);
    picture.setDevicePixelRatio(DoubleSize);
    return picture;
}

QCursor loadSkinCursor(const QString& path, qreal devicePixelRatio)
{
    const QString doubled = doubleSizeFile(path, devicePixelRatio);
    if (doubled.isEmpty())
        return LoadCursor(path);
    QPoint hotSpot;
    QPixmap pixmap = cursorPixmap(doubled, hotSpot);
    if (pixmap.size() != QImageReader(path, "ico").size() * 2)
        return LoadCursor(path); // as a picture's double of the wrong size
    pixmap.setDevicePixelRatio(DoubleSize);
    // Qt places a cursor's hot spot in the pixels of the plain size.
    return QCursor(pixmap, qRound(hotSpot.x() / DoubleSize), qRound(hotSpot.y() / DoubleSize));
}

} // namespace tallyboard
