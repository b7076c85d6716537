#pragma once

// What the fuzz targets share: the input as text, a scratch folder and the Qt application.
#include <tallyboard/AutomationError.h>

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace tallyboard::fuzz {

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input as text pieces, one a line.
inline QStringList piecesOf(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(bytesOf(data, size)).split(u'\n');
}

// Made once per process and reused by every input, so each input costs one file write.
inline const QTemporaryDir& scratchDir()
{
    static const QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    return dir;
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

// One application per process, on the offscreen platform. It is never destroyed: at exit the
// plug-in and Qt's own statics may already be gone, and its destructor would touch them.
template <typename Application> void startApplication()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_PLATFORMTHEME", "");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static Application* const app = std::make_unique<Application>(argc, argv).release();
    Q_UNUSED(app);
}

} // namespace tallyboard::fuzz
