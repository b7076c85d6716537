/*
 * Checks that bitmaps, skin pictures and cursors load with the right pixels, size and ratio, and
 * that bad files raise the expected error number. The inputs are mostly built in memory, by Qt's
 * writers or field by field, and written to a temporary folder that is replaced before every row.
 * Plain bitmaps are checked twice: the direct reader must take or decline each file as its row
 * says, and what it takes must equal QImageReader's result. Failure rows name a kind of file,
 * which prepare creates before the loader runs, and the thrown number is compared with the row's.
 */
#include "ErrorOf.h"
#include "platform/Pictures.h"
#include "platform/PlainBitmap.h"
#include "TestFiles.h"

#include <tallyboard/AutomationError.h>

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QtEndian>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

using namespace tallyboard;
using namespace tallyboard::testing;

namespace {

// Opaque colours in distinct places, so that flipped or swapped rows and channels show.
QImage testImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(20, 40, 200));
    image.setPixelColor(0, 0, QColor(250, 10, 10));
    // Red is at the top left and green at the bottom right. Flipped rows would move them to the
    // other two corners, and swapped red and blue would turn (250, 10, 10) into (10, 10, 250).
    image.setPixelColor(size.width() - 1, size.height() - 1, QColor(10, 220, 30));
    return image;
}

// The whole file as Qt's writer makes it, kept in memory so that the failure rows can cut it at a
// chosen byte.
QByteArray bitmapBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QByteArray pngBytes(QSize size)
{
    // At one bit a pixel, 5700 x 5700 takes about 4 MB here, where 32 bits a pixel would take
    // about 130 MB. The uniform fill then compresses to very little.
    QImage image(size, QImage::Format_Mono); // a small file for a large picture
    image.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A bitmap whose header claims a size its few bytes do not hold.
QByteArray bitmapClaiming(qint32 width, qint32 height)
{
    QByteArray bytes = bitmapBytes(testImage(QSize(4, 4)));
    // Width and height stand at bytes 18 and 22 of a bitmap. Only these change; the pixels are
    // still those of a 4 x 4 picture.
    qToLittleEndian<qint32>(width, bytes.data() + 18);
    qToLittleEndian<qint32>(height, bytes.data() + 22);
    return bytes;
}

// A 24-bit bitmap written field by field, with a pixel pattern that shows flipped rows, swapped
// channels and a wrong row padding.
struct BitmapFields {
    // The defaults describe a file the direct reader takes, so a row that sets one field shows the
    // effect of that field alone. A width of 5 makes rows of 15 bytes, which need one byte of
    // padding.
    qint32 width = 5;
    qint32 height = 3; // negative: top-down
    qint32 dotsX = 3780;
    qint32 dotsY = 3780;
    quint16 bits = 24;
    // Zero means uncompressed. Another value changes only the header; the bytes after it stay the
    // same raw pattern.
    quint32 compression = 0;
    quint32 gap = 0; // bytes between the headers and the pixels
};

QByteArray bitmapFromFields(const BitmapFields& f)
{
    // Widened before the sign is dropped, because the smallest 32-bit height has no positive
    // counterpart in 32 bits. A height of 0 gives a file of headers only.
    const qint64 rows = qAbs(qint64(f.height));
    // Rows are rounded up to a multiple of 4 bytes: 5 pixels of 24 bits are 15 bytes, and 15 + 3 =
    // 18 with its low two bits cleared is 16. A width of 4 gives 12 and stays 12.
    const qint64 stride = (qint64(f.width) * f.bits / 8 + 3) & ~qint64(3);
    // The file header takes 14 bytes and the info header 40. With a gap of 6 the pixels start at
    // byte 60, which catches a reader that assumes 54.
    const quint32 offset = 54 + f.gap;
    QByteArray bytes(offset + stride * rows, '\0');
    auto* at = reinterpret_cast<uchar*>(bytes.data());
    at[0] = 'B';
    at[1] = 'M';
    // Bitmap fields are little-endian whatever the machine is. Those not set here, such as the
    // image size at byte 34 and the colour counts at 46 and 50, stay zero from the fill above.
    qToLittleEndian<quint32>(quint32(bytes.size()), at + 2);
    qToLittleEndian<quint32>(offset, at + 10);
    qToLittleEndian<quint32>(40, at + 14);
    qToLittleEndian<qint32>(f.width, at + 18);
    qToLittleEndian<qint32>(f.height, at + 22);
    qToLittleEndian<quint16>(1, at + 26);
    qToLittleEndian<quint16>(f.bits, at + 28);
    qToLittleEndian<quint32>(f.compression, at + 30);
    qToLittleEndian<qint32>(f.dotsX, at + 38);
    qToLittleEndian<qint32>(f.dotsY, at + 42);
    // Neighbouring bytes differ by 11 and rows by 37, modulo 256: the first row starts 1, 12, 23
    // and the second 38. Padding gets the pattern too, so in a 16-byte row the last byte is 166,
    // and a reader that takes padding for a pixel gives a visibly wrong colour.
    for (qint64 row = 0; row < rows; ++row)
        for (qint64 i = 0; i < stride; ++i)
            at[offset + row * stride + i] = uchar(row * 37 + i * 11 + 1);
    return bytes;
}

// How the file of a failure row is made in the folder.
enum class Kind { Missing, Folder, UnderAFile, Bytes };

} // namespace

// Lets a Kind travel through a test data column and QFETCH. The macro has to stand at global
// scope, after the enum.
Q_DECLARE_METATYPE(Kind)

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void init();
    void loadsABitmap();
    void doubleSizePictures_data();
    void doubleSizePictures();
    void plainBitmapsDecodeAsQtDoes_data();
    void plainBitmapsDecodeAsQtDoes();
    void shippedPicturesDecodeAsQtDoes_data();
    void shippedPicturesDecodeAsQtDoes();
    void pictureFailures_data();
    void pictureFailures();
    void loadsACursor_data();
    void loadsACursor();
    void cursorFailures_data();
    void cursorFailures();

private:
    // The path a failure row names, after making what it describes.
    QString prepare(Kind kind, const QByteArray& bytes);

    // Held in an optional so that init can replace it; destroying the old QTemporaryDir removes
    // its folder.
    std::optional<QTemporaryDir> m_dir;
};

// A fresh folder for every row lets the tests reuse fixed file names, and makes a missing file or
// a missing double-size picture truly missing.
void TestPictures::init()
{
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
}

// The bytes matter only for UnderAFile and Bytes. For Missing nothing is made, and the returned
// path leads nowhere.
QString TestPictures::prepare(Kind kind, const QByteArray& bytes)
{
    const QString path = m_dir->filePath(QStringLiteral("picture.file"));
    switch (kind) {
    case Kind::Missing:
        break;
    case Kind::Folder:
        QDir(m_dir->path()).mkdir(QStringLiteral("picture.file"));
        break;
    case Kind::UnderAFile:
        writeFile(path, bytes);
        // The parent of this path is a regular file, so opening it fails for another reason than a
        // plain missing name. The rows expect the same error number for both.
        return path + QStringLiteral("/inner.file");
    case Kind::Bytes:
        writeFile(path, bytes);
        break;
    }
    return path;
}

void TestPictures::loadsABitmap()
{
    const QString path = m_dir->filePath(QStringLiteral("lesson.bmp"));
    QVERIFY(writeBitmap(path, testImage(QSize(24, 16))));

    const QPixmap picture = LoadPicture(path);
    QCOMPARE(picture.size(), QSize(24, 16));
    const QImage image = picture.toImage();
    QCOMPARE(image.pixelColor(0, 0), QColor(250, 10, 10));
    // (23, 15) is the last pixel of a 24 x 16 picture, and (5, 5) lies in the plain background.
    QCOMPARE(image.pixelColor(23, 15), QColor(10, 220, 30));
    QCOMPARE(image.pixelColor(5, 5), QColor(20, 40, 200));
}

// On a screen of two pixels to the point, the double-size picture when it is exactly twice the
// plain one; otherwise (another skin's, left behind by a copy) the plain one, to be scaled.
void TestPictures::doubleSizePictures_data()
{
    QTest::addColumn<QSize>("doubleSize"); // none: no double-size file
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<qreal>("shownRatio");
    QTest::newRow("twice, on a double screen") << QSize(48, 32) << 2.0 << 2.0;
    QTest::newRow("twice, on a plain screen") << QSize(48, 32) << 1.0 << 1.0;
    QTest::newRow("none") << QSize() << 2.0 << 1.0;
    // 64 x 32 is twice the height of 24 x 16 but not twice the width, so both sides have to match.
    QTest::newRow("larger than twice") << QSize(64, 32) << 2.0 << 1.0;
    QTest::newRow("the plain size") << QSize(24, 16) << 2.0 << 1.0;
}

void TestPictures::doubleSizePictures()
{
    QFETCH(QSize, doubleSize);
    QFETCH(qreal, ratio);
    QFETCH(qreal, shownRatio);
    const QString path = m_dir->filePath(QStringLiteral("panel.bmp"));
    QVERIFY(writeBitmap(path, testImage(QSize(24, 16))));
    // A default QSize is invalid, which is how the "none" row asks for no second file.
    if (doubleSize.isValid())
        QVERIFY(writeBitmap(doubleSizeName(path), testImage(doubleSize)));
    const QPixmap picture = loadSkinPicture(path, ratio);
    QCOMPARE(picture.devicePixelRatio(), shownRatio);
    // The same in every row: 48 x 32 at a ratio of 2 and 24 x 16 at a ratio of 1 both cover 24 x
    // 16 points, so the choice of file never moves the layout.
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(24, 16));
}

void TestPictures::plainBitmapsDecodeAsQtDoes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("decodedHere");

    // Each row names only the fields that differ from the defaults.
    const auto row = [](const char* name, BitmapFields fields, bool decodedHere) {
        QTest::newRow(name) << bitmapFromFields(fields) << decodedHere;
    };
    row("bottom-up, rows padded", {}, true);
    row("top-down", {.height = -3}, true);
    row("one pixel", {.width = 1, .height = 1}, true);
    row("rows that need no padding", {.width = 4, .height = 2}, true);
    row("a skin's background size", {.width = 640, .height = 480}, true);
    row("no resolution", {.dotsX = 0, .dotsY = 0}, true);
    row("a negative resolution", {.dotsX = -5, .dotsY = 7}, true);
    row("a gap before the pixels", {.gap = 6}, true);
    // For the rows marked false only the refusal of the direct reader is checked; Qt's own result
    // is not looked at.
    row("32 bits: Qt's reader", {.bits = 32}, false);
    row("8 bits: Qt's reader", {.bits = 8}, false);
    row("compressed: Qt's reader", {.compression = 1}, false);
    row("no height: Qt's reader", {.height = 0}, false);

    BitmapFields cutShort;
    QByteArray bytes = bitmapFromFields(cutShort);
    bytes.chop(1);
    // The size in the header is lowered along with the file, from 102 to 101 bytes, so the missing
    // pixel byte is the only thing wrong.
    qToLittleEndian<quint32>(quint32(bytes.size()), bytes.data() + 2);
    QTest::newRow("pixels cut short: Qt's reader") << bytes << false;

    // A width and height whose pixels pass what a 64-bit size holds: refused, not overflowed.
    QByteArray huge = bitmapFromFields({});
    // Set in a finished small file, as bitmapFromFields would try to allocate the pixels. A row
    // would be 6442450944 bytes, and 2147483647 such rows come to about 1.38e19, past the 9.22e18
    // of a signed 64-bit size.
    qToLittleEndian<qint32>(std::numeric_limits<qint32>::max(), huge.data() + 18);
    qToLittleEndian<qint32>(std::numeric_limits<qint32>::max(), huge.data() + 22);
    QTest::newRow("pixels past any size: Qt's reader") << huge << false;
}

// The direct reader decodes the file (or leaves it to Qt's reader) as decodedHere says, and what it
// decodes is, pixel and resolution, what Qt's reader gives. Qt's reader takes a ratio of 2 from an
// "@2x" in the name; the skin's loader sets it itself.
static void verifyAsQtsReader(const QString& path, bool decodedHere)
{
    const std::optional<QImage> decoded = readPlainBitmap(path);
    // A failed comparison returns from this helper only, so a caller with more to do has to ask
    // whether the test has failed.
    QCOMPARE(decoded.has_value(), decodedHere);
    if (!decoded)
        return;
    QImageReader reader(path);
    const QImage expected = reader.read();
    QVERIFY2(!expected.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(decoded->format(), expected.format());
    // Image equality does not cover the resolution, so it is compared separately.
    QCOMPARE(decoded->dotsPerMeterX(), expected.dotsPerMeterX());
    QCOMPARE(decoded->dotsPerMeterY(), expected.dotsPerMeterY());
    // The ratio is set on a copy, since QCOMPARE also compares the ratios of two images. The
    // decoded image keeps its own for the comparison with the skin's loader below.
    QImage pixels = *decoded;
    pixels.setDevicePixelRatio(expected.devicePixelRatio());
    QCOMPARE(pixels, expected);
    QCOMPARE(loadSkinPicture(path, 1).toImage(), *decoded);
}

void TestPictures::plainBitmapsDecodeAsQtDoes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, decodedHere);

    const QString path = m_dir->filePath(QStringLiteral("skin.bmp"));
    QVERIFY(writeFile(path, bytes));
    verifyAsQtsReader(path, decodedHere);
    // Stops after a failure in the helper, and for files left to Qt's reader, some of which are
    // broken and would make LoadPicture throw.
    if (QTest::currentTestFailed() || !decodedHere)
        return;
    QImageReader reader(path);
    QCOMPARE(LoadPicture(path).toImage(), reader.read());
}

void TestPictures::shippedPicturesDecodeAsQtDoes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("decodedHere");
    const QDir sample(QStringLiteral(SAMPLE_TOOLS_DIR "/Tallyboard/Gui"));
    const QStringList bitmaps = sample.entryList({QStringLiteral("*.bmp")}, QDir::Files);
    // Without this check a wrong sample folder would give no rows and go unnoticed.
    QVERIFY(bitmaps.size() >= 8); // four pictures, each at both sizes
    for (const QString& name : bitmaps)
        QTest::newRow(qPrintable(QStringLiteral("sample ") + name)) << sample.filePath(name) << true;
    const QDir corpus(QStringLiteral(FUZZ_PICTURES_DIR));
    // The file's ending sets the expectation: a .bmp added to the corpus has to be one the direct
    // reader takes, and any other file one it declines.
    for (const QString& name : corpus.entryList(QDir::Files))
        QTest::newRow(qPrintable(QStringLiteral("fuzz corpus ") + name))
            << corpus.filePath(name) << name.endsWith(QLatin1String(".bmp"));
}

// The sample's pictures are read by the direct reader, as skins' plain bitmaps are, to the pixel
// what Qt's reader gives; the rest go to Qt's reader.
void TestPictures::shippedPicturesDecodeAsQtDoes()
{
    QFETCH(QString, path);
    QFETCH(bool, decodedHere);
    verifyAsQtsReader(path, decodedHere);
}

void TestPictures::pictureFailures_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint32>("number");

    const QByteArray bitmap = bitmapBytes(testImage(QSize(24, 16)));
    const qint32 notFound = AutomationError::FileNotFound;
    const qint32 invalid = AutomationError::InvalidPicture;

    QTest::newRow("missing file") << Kind::Missing << QByteArray() << notFound;
    QTest::newRow("a folder in its place") << Kind::Folder << QByteArray() << notFound;
    QTest::newRow("under a regular file") << Kind::UnderAFile << bitmap << notFound;
    QTest::newRow("text") << Kind::Bytes << QByteArray("Lesson one: greetings\n") << invalid;
    QTest::newRow("empty") << Kind::Bytes << QByteArray() << invalid;
    // The cuts fall at different stages of reading: 14 bytes leave no info header, 30 end inside
    // it, and 100 are past the 54 bytes of headers, among the pixels.
    QTest::newRow("bitmap cut after its file header") << Kind::Bytes << bitmap.left(14) << invalid;
    QTest::newRow("bitmap cut inside its info header") << Kind::Bytes << bitmap.left(30) << invalid;
    QTest::newRow("bitmap cut after its first rows") << Kind::Bytes << bitmap.left(100) << invalid;
    QTest::newRow("bitmap one byte short") << Kind::Bytes << bitmap.chopped(1) << invalid;
    // The largest a skin needs, a double-size background, and past it; the bombs are refused from
    // their headers, before any pixel is decoded.
    QTest::newRow("1280 x 960, the largest") << Kind::Bytes << pngBytes(QSize(1280, 960)) << 0;
    // One side at a time goes over the limit, so a check that looks at only one of them fails a
    // row.
    QTest::newRow("a pixel wider") << Kind::Bytes << pngBytes(QSize(1281, 960)) << invalid;
    QTest::newRow("a pixel higher") << Kind::Bytes << pngBytes(QSize(1280, 961)) << invalid;
    QTest::newRow("a picture bomb, 5700 x 5700") << Kind::Bytes << pngBytes(QSize(5700, 5700)) << invalid;
    QTest::newRow("a bitmap claiming 30000 x 30000") << Kind::Bytes << bitmapClaiming(30000, 30000) << invalid;
}

void TestPictures::pictureFailures()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(qint32, number);

    const QString path = prepare(kind, bytes);
    // The picture itself is dropped. The row at the size limit expects 0, the number for a load
    // that throws nothing.
    const int thrown = errorOf([&] { LoadPicture(path); });
    QCOMPARE(thrown, number);
}

void TestPictures::loadsACursor_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("hotSpot");

    QTest::newRow("32 x 32") << QSize(32, 32) << QPoint(5, 9);
    QTest::newRow("hot spot at the origin") << QSize(16, 16) << QPoint(0, 0);
    // Mask rows of 20 and 40 pixels are padded to 4 and 8 bytes.
    QTest::newRow("20 x 12") << QSize(20, 12) << QPoint(19, 11);
    // A mask has one bit a pixel: 40 pixels are 5 bytes, rounded up to 8, and 20 pixels are 3,
    // rounded up to 4. Taking the unpadded length would shift every later row.
    QTest::newRow("40 x 24") << QSize(40, 24) << QPoint(33, 2);
}

void TestPictures::loadsACursor()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, hotSpot);

    const QString path = m_dir->filePath(QStringLiteral("pointer.cur"));
    QVERIFY(writeCursor(path, testImage(size), hotSpot));

    const QCursor cursor = LoadCursor(path);
    // A default QCursor is an arrow, so this tells a loaded picture from a fallback.
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), hotSpot);
    QCOMPARE(cursor.pixmap().size(), size);
    const QImage image = cursor.pixmap().toImage();
    QCOMPARE(image.pixelColor(0, 0), QColor(250, 10, 10));
    QCOMPARE(image.pixelColor(size.width() - 1, size.height() - 1), QColor(10, 220, 30));
    QCOMPARE(image.pixelColor(1, size.height() - 1), QColor(20, 40, 200));
}

void TestPictures::cursorFailures_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint32>("number");

    // One good cursor is the base for the broken ones. Byte 2 holds the type, 2 for a cursor and 1
    // for an icon, and byte 4 the low byte of the image count.
    const QByteArray cursor = cursorFileBytes(testImage(QSize(16, 16)), QPoint(2, 3));
    QByteArray icon = cursor;
    icon[2] = 1;
    QByteArray noImages = cursor;
    noImages[4] = 0;
    // The first 22 bytes are the 6-byte header and one 16-byte directory entry. Filling the rest
    // to the old length keeps the entry's size and offset true, so only the image data is wrong.
    QByteArray badImage = cursor.left(22);
    badImage.append(QByteArray(cursor.size() - 22, 'x'));

    const qint32 notFound = AutomationError::FileNotFound;
    const qint32 invalid = AutomationError::InvalidPicture;

    QTest::newRow("missing file") << Kind::Missing << QByteArray() << notFound;
    QTest::newRow("a folder in its place") << Kind::Folder << QByteArray() << notFound;
    QTest::newRow("under a regular file") << Kind::UnderAFile << cursor << notFound;
    QTest::newRow("an icon") << Kind::Bytes << icon << invalid;
    QTest::newRow("no images") << Kind::Bytes << noImages << invalid;
    // 12 bytes hold the file header but end inside the directory entry; the row with 22 has the
    // whole entry and nothing after it.
    QTest::newRow("too short for a header") << Kind::Bytes << cursor.left(12) << invalid;
    QTest::newRow("empty") << Kind::Bytes << QByteArray() << invalid;
    QTest::newRow("header without an image") << Kind::Bytes << cursor.left(22) << invalid;
    QTest::newRow("image not a bitmap") << Kind::Bytes << badImage << invalid;
    QTest::newRow("cut inside its rows") << Kind::Bytes << cursor.left(200) << invalid;
    QTest::newRow("one byte short") << Kind::Bytes << cursor.chopped(1) << invalid;
    QTest::newRow("text") << Kind::Bytes << QByteArray("Lesson one: greetings\n") << invalid;
}

void TestPictures::cursorFailures()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(qint32, number);

    const QString path = prepare(kind, bytes);
    // The same steps as for pictures, so both loaders are held to the same two numbers for missing
    // and invalid files.
    const int thrown = errorOf([&] { LoadCursor(path); });
    QCOMPARE(thrown, number);
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
