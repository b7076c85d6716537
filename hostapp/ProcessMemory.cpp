#include "ProcessMemory.h"

#include <QByteArray>
#include <QFile>

#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALLYBOARD_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TALLYBOARD_ADDRESS_SANITIZER
#endif

#ifdef TALLYBOARD_ADDRESS_SANITIZER
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace tallyboard::host {

std::optional<qint64> residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read whole: a file of /proc has a size of 0, so QFile finds itself at its end from the start.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("VmRSS:"))
            continue;
        const QList<QByteArray> words = line.mid(6).simplified().split(' '); // "VmRSS:	  12345 kB"
        bool ok = false;
        const qint64 value = words.value(0).toLongLong(&ok);
        if (!ok || words.value(1) != "kB")
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

qint64 heapInUseKiB()
{
#ifdef TALLYBOARD_ADDRESS_SANITIZER
    // The sanitizer's allocator serves every allocation; glibc's statistics would see none.
    return qint64(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    const struct mallinfo2 info = mallinfo2();
    return qint64((info.uordblks + info.hblkhd) / 1024);
#endif
}

} // namespace tallyboard::host
