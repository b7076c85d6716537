#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// Sequential reading of a text file's lines, a chunk at a time, so that a file of any size (and a
// line of any length) can be read. CR LF, a lone CR and a lone LF all end a line. A line is UTF-8
// when its bytes are valid UTF-8, Windows-1252 otherwise: hand-written skins come in either.
namespace tallyboard {

class TextFile {
public:
    // Real skins hold a few kilobytes in lines of a few dozen characters.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;
    static constexpr qsizetype MaxLineBytes = 64 * 1024;

    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Only a regular file of at most MaxFileBytes opens; otherwise false, with errorString() naming
    // the path (and the size).
    bool open(const QString& path);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    QString errorString() const { return m_errorString; }

    // The next line without its line end; nullopt at the end of the file (or when none is open).
    // A read error of the device, a line longer than MaxLineBytes, or a file that grows past
    // MaxFileBytes while it is read, throws AutomationError 62.
    std::optional<QString> readLine();

private:
    // Appends the next chunk to the buffer; false at the end of the file.
    bool readChunk();
    [[noreturn]] void throwLineTooLong() const;

    QFile m_file;
    QString m_errorString;
    QByteArray m_buffer;
    qsizetype m_position = 0;
    // The last line ended with a CR that was the last byte read so far: an LF next belongs to it.
    bool m_skipLineFeed = false;
    bool m_atEnd = false;
    int m_lineNumber = 0;
    qint64 m_bytesRead = 0; // the limit holds while the file is read, not only when it opens
};

} // namespace tallyboard
