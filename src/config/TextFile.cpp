/*
 * Reads a size-limited text file in chunks into one buffer and hands out its lines decoded one by
 * one. Opening resets the state of any earlier file; readLine() then searches the unread part of
 * the buffer for a line end and calls readChunk() when there is none. The read position, the
 * pending line feed and the byte count carry over between calls, so they must change together.
 */
#include "TextFile.h"

#include "platform/RegularFile.h"

#include "platform/Windows1252.h"

#include <tallyboard/AutomationError.h>

#include <QFileInfo>
#include <QStringDecoder>

namespace tallyboard {

namespace {

constexpr qint64 ChunkSize = 64 * 1024;

// The choice is made for the whole line: the bytes 63 61 66 E9 73 are not valid UTF-8, since 73
// cannot follow E9, and so are read as Windows-1252 "cafés".
QString decodeLine(QByteArrayView bytes)
{
    // A fresh decoder per line: its error state is sticky.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return fromWindows1252(bytes);
}

} // namespace

TextFile::~TextFile()
{
    close();
}

bool TextFile::open(const QString& path)
{
    // Done before any check, so a failed open also leaves the earlier file closed.
    close();
    m_errorString.clear();
    m_errorString = whyNotARegularFile(path);
    if (!m_errorString.isEmpty())
        return false;
    if (const qint64 size = QFileInfo(path).size(); size > MaxFileBytes) {
        m_errorString = QStringLiteral("%1 is %2 bytes, more than the %3 a text file of the skin may have")
                            .arg(path)
                            .arg(size)
                            .arg(MaxFileBytes);
        return false;
    }
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_errorString = QStringLiteral("%1 could not be opened: %2").arg(path, m_file.errorString());
        return false;
    }
    return true;
}

void TextFile::close()
{
    m_file.close();
    m_buffer.clear();
    m_position = 0;
    m_skipLineFeed = false;
    m_atEnd = false;
    m_lineNumber = 0;
    m_bytesRead = 0;
}

void TextFile::throwLineTooLong() const
{
    // m_lineNumber counts the lines already returned, hence the 1 added for the one being read.
    throw AutomationError(AutomationError::InputPastEndOfFile,
                          QStringLiteral("Line %1 of %2 is longer than %3 bytes")
                              .arg(m_lineNumber + 1)
                              .arg(m_file.fileName())
                              .arg(MaxLineBytes));
}

bool TextFile::readChunk()
{
    if (m_atEnd)
        return false;
    // Drop what earlier lines used before growing the buffer.
    if (m_position > 0) {
        // This moves the unread bytes to the front, so pointers into the buffer must be taken anew
        // after a call.
        m_buffer.remove(0, m_position);
        m_position = 0;
    }
    const qsizetype oldSize = m_buffer.size();
    // A byte past the limit at the most, to see that the file went past it.
    const qint64 wanted = qMin<qint64>(ChunkSize, MaxFileBytes + 1 - m_bytesRead);
    m_buffer.resize(oldSize + wanted);
    const qint64 read = m_file.read(m_buffer.data() + oldSize, wanted);
    if (read < 0) {
        // Takes back the room made for the chunk, which holds no file data.
        m_buffer.resize(oldSize);
        throw AutomationError(
            AutomationError::InputPastEndOfFile,
            QStringLiteral("Reading %1 failed: %2").arg(m_file.fileName(), m_file.errorString()));
    }
    m_buffer.resize(oldSize + read);
    m_bytesRead += read;
    if (m_bytesRead > MaxFileBytes)
        throw AutomationError(AutomationError::InputPastEndOfFile,
                              QStringLiteral("%1 grew past the %2 bytes it may have while it was read")
                                  .arg(m_file.fileName())
                                  .arg(MaxFileBytes));
    if (read == 0)
        m_atEnd = true;
    return read > 0;
}

std::optional<QString> TextFile::readLine()
{
    if (!m_file.isOpen())
        return std::nullopt;
    if (m_skipLineFeed) {
        // With "a" CR at the end of one chunk and LF at the start of the next, the LF is only seen
        // after another read; left in place, it would count as an empty line.
        if (m_position == m_buffer.size())
            readChunk();
        if (m_position < m_buffer.size() && m_buffer.at(m_position) == '\n')
            ++m_position;
        m_skipLineFeed = false;
    }
    // Offsets from m_position, which readChunk may move; scanned stays valid across chunks so that a
    // long line is searched once.
    qsizetype scanned = 0;
    for (;;) {
        const char* begin = m_buffer.constData() + m_position;
        const qsizetype available = m_buffer.size() - m_position;
        for (qsizetype i = scanned; i < available; ++i) {
            const char byte = begin[i];
            if (byte != '\n' && byte != '\r')
                continue;
            // The line end is not counted: 65536 bytes before it pass, 65537 do not.
            if (i > MaxLineBytes)
                throwLineTooLong();
            QString line = decodeLine(QByteArrayView(begin, i));
            m_position += i + 1;
            ++m_lineNumber;
            if (byte == '\r') {
                if (m_position < m_buffer.size()) {
                    if (m_buffer.at(m_position) == '\n')
                        ++m_position;
                } else {
                    m_skipLineFeed = true;
                }
            }
            return line;
        }
        scanned = available;
        // Stops a line without an end from growing the buffer any further.
        if (scanned > MaxLineBytes)
            throwLineTooLong();
        if (!readChunk())
            break;
    }
    // A file ending in a line end has no extra empty line after it.
    if (m_position == m_buffer.size())
        return std::nullopt;
    // The last line, without a line end.
    if (m_buffer.size() - m_position > MaxLineBytes)
        throwLineTooLong();
    QString line =
        decodeLine(QByteArrayView(m_buffer.constData() + m_position, m_buffer.size() - m_position));
    // The next call then finds nothing left and returns nullopt.
    m_position = m_buffer.size();
    ++m_lineNumber;
    return line;
}

} // namespace tallyboard
