#pragma once

#include <tallyboard/AutomationError.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>

namespace tallyboard {

// Why a path names no regular file to read ("No file name given", "<path> is a folder", "File not
// found: <path>", "<path> is not a regular file"); empty text when it names one.
QString whyNotARegularFile(const QString& path);

// The whole content of a regular file (after links) of at most `limit` bytes. A FIFO, a device or a
// folder is refused without being opened, and a larger file before it is read. Throws
// AutomationError 53 (not there, not a regular file) or 6 (over the limit), naming the file.
QByteArray readRegularFile(const QString& path, qint64 limit);

// The system's words for an errno value ("No space left on device").
QString systemError(int number);

// The running program and the contract library it uses: never an output of the run. With `code`,
// also the file of the library or plug-in that holds it (any address of its code or data).
QStringList programFiles(const void* code = nullptr);

// Writes a file the product makes: only where no file stands or a regular one does (a link is
// followed, and the same holds for its target), never onto a file the run reads (`reads`), through a
// temporary file in the same folder renamed into place, so a failed write leaves the old file whole.
// Throws AutomationError 52 naming the path and the reason.
void writeOutputFile(const QString& path, const QByteArray& content, const QStringList& reads = {});

// The same write in pieces, for an output too large to hold whole: the checks and the temporary
// file come with the constructor, each write goes on into it, and commit() syncs and renames it
// into place. Dropped without commit() (a failure, an exception), it leaves the old file as it was.
class OutputFile {
public:
    explicit OutputFile(const QString& path, const QStringList& reads = {});
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(QByteArrayView bytes);
    void commit();

private:
    struct Temporary;
    AutomationError refused(const QString& reason) const;
    [[noreturn]] void failed(int number);
    void discard();

    QString m_path;
    std::unique_ptr<Temporary> m_temporary;
};

} // namespace tallyboard
