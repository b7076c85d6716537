#pragma once

#include "platform/CursorFile.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QIODevice>
#include <QPoint>
#include <QString>

// Files the tests write for the code under test to read.
namespace tallyboard::testing {

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

inline bool writeBitmap(const QString& path, const QImage& image)
{
    return image.save(path, "BMP");
}

// The product's own writer, so the tests' cursors are the ones skins ship; a using-declaration, so
// code that uses both namespaces still finds one function.
using tallyboard::cursorFileBytes;

inline bool writeCursor(const QString& path, const QImage& image, QPoint hotSpot)
{
    return writeFile(path, cursorFileBytes(image, hotSpot));
}

} // namespace tallyboard::testing
