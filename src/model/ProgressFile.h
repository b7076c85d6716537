#pragma once

#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The learner's progress data file: records of 56 bytes numbered from 1, little-endian. Record 1 is
// the header; every other record holds one item's key, last date and study time.
namespace tallyboard {

constexpr qint64 ProgressRecordSize = 56;
constexpr int MaxItemRecords = 27;

struct ProgressHeader {
    // The record whose key is the learner's current position.
    qint16 PositionRecord = 0;
    // The records of the items studied; the first 0 ends the list.
    std::array<qint16, MaxItemRecords> ItemRecord{};
};

struct ProgressRecord {
    // As stored: 40 characters of Windows-1252 text, the padding spaces included.
    QString ItemKey;
    // An OLE Automation date (see dateFromOle).
    double LastDate = 0;
    double TotalSeconds = 0;
};

// Random access to the records; only the record asked for is read.
class ProgressFile {
public:
    ProgressFile() = default;
    ~ProgressFile();
    ProgressFile(const ProgressFile&) = delete;
    ProgressFile& operator=(const ProgressFile&) = delete;

    // Opens an existing regular file read only (the component never writes, and a file it may not
    // write is still shown); creates a missing one empty. False, with errorString(), otherwise.
    bool open(const QString& path);
    // The same, but a missing file stays missing: false.
    bool openExisting(const QString& path);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    QString errorString() const { return m_errorString; }

    // In bytes; 0 when no file is open.
    qint64 length() const;

    // Record 1.
    ProgressHeader readHeader();
    // AutomationError 63 for a number below 1, 62 for a record not wholly inside the file, 52 when no
    // file is open.
    ProgressRecord readRecord(qint32 number);

private:
    QByteArray readBytes(qint32 number);

    QFile m_file;
    QString m_errorString;
};

// Why the progress file at path cannot be read whole now (its header cut short, a record it names
// past its end, a folder in its place), or none when it can: what a reader that follows a file the
// host is writing waits for. A missing file says so, and so does an empty one: a host that rewrites
// the file in place empties it first (a learner's empty file is taken as it is once it stays so).
// Never creates a file.
std::optional<QString> whyNotWhole(const QString& path);

// OLE Automation dates: days since 30 December 1899 00:00, the fraction the time of day. For a
// negative value the integer part is the day and the fraction's magnitude still the time of day
// (-1.25 is 29 December 1899 06:00). Wall-clock time, read as local time, to the millisecond.
// Days -657434 (1 January 100) to 2958465 (31 December 9999), any time of that day; anything else,
// NaN and infinities throw AutomationError 6.
QDateTime dateFromOle(double days);
// The inverse, of the moment's local time: 5 for an invalid QDateTime, 6 outside the range.
double oleFromDate(const QDateTime& moment);

// The writer, for tests and tools. The key is Windows-1252, cut or padded with spaces to 40 bytes.
QByteArray encodeHeader(const ProgressHeader& header);
QByteArray encodeRecord(const ProgressRecord& record);
// The header, then the records as records 2, 3, ...; replaces the file whole or leaves it alone,
// and writes only where writeOutputFile does (never onto `reads`, the files the run reads).
// AutomationError 52 when the file cannot or must not be written.
void writeProgressFile(const QString& path, const ProgressHeader& header,
                       const QList<ProgressRecord>& records, const QStringList& reads = {});

} // namespace tallyboard
