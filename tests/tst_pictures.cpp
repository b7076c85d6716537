#include "ErrorOf.h"
#include "platform/Pictures.h"
#include "TestFiles.h"

#include <tallyboard/AutomationError.h>

#include <QBuffer>
#include <QDir>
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
    image.setPixelColor(size.width() - 1, size.height() - 1, QColor(10, 220, 30));
    return image;
}

QByteArray bitmapBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// How the file of a failure row is made in the folder.
enum class Kind { Missing, Folder, UnderAFile, Bytes };

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void init();
    void loadsABitmap();
    void pictureFailures_data();
    void pictureFailures();
    void loadsACursor_data();
    void loadsACursor();
    void cursorFailures_data();
    void cursorFailures();

private:
    // The path a failure row names, after making what it describes.
    QString prepare(Kind kind, const QByteArray& bytes);

    std::optional<QTemporaryDir> m_dir;
};

void TestPictures::init()
{
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
}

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
    QCOMPARE(image.pixelColor(23, 15), QColor(10, 220, 30));
    QCOMPARE(image.pixelColor(5, 5), QColor(20, 40, 200));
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
    QTest::newRow("bitmap cut after its file header") << Kind::Bytes << bitmap.left(14) << invalid;
    QTest::newRow("bitmap cut inside its info header") << Kind::Bytes << bitmap.left(30) << invalid;
    QTest::newRow("bitmap cut after its first rows") << Kind::Bytes << bitmap.left(100) << invalid;
    QTest::newRow("bitmap one byte short") << Kind::Bytes << bitmap.chopped(1) << invalid;
}

void TestPictures::pictureFailures()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(qint32, number);

    const QString path = prepare(kind, bytes);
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
    QTest::newRow("40 x 24") << QSize(40, 24) << QPoint(33, 2);
}

void TestPictures::loadsACursor()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, hotSpot);

    const QString path = m_dir->filePath(QStringLiteral("pointer.cur"));
    QVERIFY(writeCursor(path, testImage(size), hotSpot));

    const QCursor cursor = LoadCursor(path);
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

    const QByteArray cursor = cursorFileBytes(testImage(QSize(16, 16)), QPoint(2, 3));
    QByteArray icon = cursor;
    icon[2] = 1;
    QByteArray noImages = cursor;
    noImages[4] = 0;
    QByteArray badImage = cursor.left(22);
    badImage.append(QByteArray(cursor.size() - 22, 'x'));

    const qint32 notFound = AutomationError::FileNotFound;
    const qint32 invalid = AutomationError::InvalidPicture;

    QTest::newRow("missing file") << Kind::Missing << QByteArray() << notFound;
    QTest::newRow("a folder in its place") << Kind::Folder << QByteArray() << notFound;
    QTest::newRow("under a regular file") << Kind::UnderAFile << cursor << notFound;
    QTest::newRow("an icon") << Kind::Bytes << icon << invalid;
    QTest::newRow("no images") << Kind::Bytes << noImages << invalid;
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
    const int thrown = errorOf([&] { LoadCursor(path); });
    QCOMPARE(thrown, number);
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
