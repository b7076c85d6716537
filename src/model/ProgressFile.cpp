/*
 * Reads and writes the fixed-size records of the progress file and converts the day-count dates
 * they hold. Both open functions close whatever was open before, and one of them must succeed
 * before a read. readHeader and readRecord fetch their bytes through readBytes, which throws
 * unless it can return a full record, so the decoding needs no length checks. whyNotWhole runs the
 * same readers over a file and turns the first failure into text. The writing side encodes the
 * whole file in memory before handing it to writeOutputFile.
 */
#include "ProgressFile.h"

#include "platform/RegularFile.h"

#include "platform/Windows1252.h"

#include <tallyboard/AutomationError.h>

#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <bit>
#include <cmath>

namespace tallyboard {

namespace {

// The layout that readRecord and encodeRecord share: the key in bytes 0 to 39, then two doubles of
// 8 bytes each, ending at 56, the record size.
constexpr qsizetype KeySize = 40;
constexpr qsizetype LastDateOffset = 40;
constexpr qsizetype TotalSecondsOffset = 48;

// A double, so that the division in oleFromDate keeps its fraction; with an integer it would give
// 0 for every time of day.
constexpr double MillisecondsPerDay = 86400000.0;
constexpr qint64 FirstOleDay = -657434;
constexpr qint64 LastOleDay = 2958465;

const QDate OleEpoch(1899, 12, 30);

double doubleAt(const char* bytes)
{
    // The byte order is settled on the integer and only then are the bits taken as a double, so
    // the result is the same on a big-endian machine.
    return std::bit_cast<double>(qFromLittleEndian<quint64>(bytes));
}

void putDouble(char* bytes, double value)
{
    qToLittleEndian(std::bit_cast<quint64>(value), bytes);
}

} // namespace

ProgressFile::~ProgressFile()
{
    close();
}

bool ProgressFile::open(const QString& path)
{
    close();
    m_errorString.clear();
    // exists() follows links, so a link whose target is gone would look missing; the isSymLink
    // test keeps it from being treated as a file to create.
    const bool missing = !path.isEmpty() && !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
    if (!missing) {
        m_errorString = whyNotARegularFile(path);
        if (!m_errorString.isEmpty())
            return false;
    }
    m_file.setFileName(path);
    if (missing) {
        // NewOnly: never truncate a file that appeared since the check.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_errorString = QStringLiteral("%1 could not be created: %2").arg(path, m_file.errorString());
            return false;
        }
        // The creating handle can only write, so it is closed and the file, now of length 0, is
        // opened again for reading.
        m_file.close();
    }
    // Unbuffered: a record read reads its 56 bytes, not a buffer's worth.
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        m_errorString = QStringLiteral("%1 could not be opened: %2").arg(path, m_file.errorString());
        return false;
    }
    return true;
}

bool ProgressFile::openExisting(const QString& path)
{
    close();
    m_errorString = whyNotARegularFile(path);
    if (!m_errorString.isEmpty())
        return false;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        m_errorString = QStringLiteral("%1 could not be opened: %2").arg(path, m_file.errorString());
        return false;
    }
    return true;
}

void ProgressFile::close()
{
    m_file.close();
}

qint64 ProgressFile::length() const
{
    // QFile can report the size of a named file that is not open, hence the test.
    return m_file.isOpen() ? m_file.size() : 0;
}

QByteArray ProgressFile::readBytes(qint32 number)
{
    if (!m_file.isOpen())
        throw AutomationError(AutomationError::BadFileName,
                              QStringLiteral("No progress file is open to read record %1").arg(number));
    if (number < 1)
        throw AutomationError(
            AutomationError::BadRecordNumber,
            QStringLiteral("Bad record number %1 in %2").arg(number).arg(m_file.fileName()));
    // Record 3 starts at (3 - 1) * 56 = 112. Widening before the multiplication keeps a large
    // record number from overflowing 32 bits.
    const qint64 offset = (qint64(number) - 1) * ProgressRecordSize;
    const qint64 size = length();
    const auto pastEnd = [&] {
        return AutomationError(AutomationError::InputPastEndOfFile,
                               QStringLiteral("Input past end of file: record %1 of %2 ends at byte %3, "
                                              "the file has %4 bytes")
                                   .arg(number)
                                   .arg(m_file.fileName())
                                   .arg(offset + ProgressRecordSize)
                                   .arg(size));
    };
    // Record 2 needs 112 bytes: a file of 111 fails here, one of 112 passes.
    if (offset + ProgressRecordSize > size)
        throw pastEnd();
    QByteArray bytes(ProgressRecordSize, Qt::Uninitialized);
    // The file may shrink after its size was taken, so a short read fails like a record past the
    // end. The buffer starts uninitialized and must not be returned partly filled.
    if (!m_file.seek(offset) || m_file.read(bytes.data(), ProgressRecordSize) != ProgressRecordSize)
        throw pastEnd();
    return bytes;
}

ProgressHeader ProgressFile::readHeader()
{
    const QByteArray bytes = readBytes(1);
    ProgressHeader header;
    header.PositionRecord = qFromLittleEndian<qint16>(bytes.constData());
    // The 27 numbers follow the position's 2 bytes: the last is read at 2 + 2 * 26 = 54 and fills
    // the record exactly.
    for (int i = 0; i < MaxItemRecords; ++i)
        header.ItemRecord[i] = qFromLittleEndian<qint16>(bytes.constData() + 2 + 2 * i);
    return header;
}

ProgressRecord ProgressFile::readRecord(qint32 number)
{
    const QByteArray bytes = readBytes(number);
    ProgressRecord record;
    record.ItemKey = fromWindows1252(QByteArrayView(bytes.constData(), KeySize));
    record.LastDate = doubleAt(bytes.constData() + LastDateOffset);
    record.TotalSeconds = doubleAt(bytes.constData() + TotalSecondsOffset);
    return record;
}

std::optional<QString> whyNotWhole(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("%1 is not there").arg(path);
    if (!info.isFile())
        return QStringLiteral("%1 is not a file").arg(path);
    if (info.size() == 0)
        return QStringLiteral("%1 is empty").arg(path);
    // openExisting rather than open, so that a file deleted since the checks above is not created
    // again.
    ProgressFile file;
    if (!file.openExisting(path))
        return file.errorString();
    try {
        const ProgressHeader header = file.readHeader();
        // 0 names no record and is passed over, since readRecord would throw for it; a negative
        // number is not passed over and counts as a failure.
        if (header.PositionRecord != 0)
            file.readRecord(header.PositionRecord);
        for (const qint16 number : header.ItemRecord) {
            if (number == 0)
                break;
            file.readRecord(number);
        }
    } catch (const AutomationError& error) {
        return error.description();
    }
    return std::nullopt;
}

QDateTime dateFromOle(double days)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
    // limits lie one day outside the range because the fraction extends the first and last days:
    // -657434.75 is still the first day.
    if (!(days > FirstOleDay - 1 && days < LastOleDay + 1))
        throw AutomationError(AutomationError::Overflow,
                              QStringLiteral("%1 is not an OLE Automation date").arg(days, 0, 'g', 17));
    // Truncation, not floor: -2.75 gives day -2 and 0.75 of a day, 28 December 1899 18:00.
    const double day = std::trunc(days);
    qint64 milliseconds = std::llround(std::fabs(days - day) * MillisecondsPerDay);
    QDate date = OleEpoch.addDays(static_cast<qint64>(day));
    // Rounding can reach a full day: 0.999999999 gives 86400000 milliseconds, which is no time of
    // day, so it becomes midnight of the next date.
    if (milliseconds == qint64(MillisecondsPerDay)) {
        date = date.addDays(1);
        milliseconds = 0;
    }
    // Date and time of day apart: adding milliseconds to a local time would step over clock changes.
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(milliseconds));
    const QDateTime moment(date, time);
    if (moment.isValid())
        return moment;
    // The local clock skips this time (it goes forward here): the time is read with the offset
    // of before the change, so it names the moment the clock shows as that much later.
    const int offsetBefore = QDateTime(date.addDays(-1), time).offsetFromUtc();
    // With an offset of one hour before the change, a skipped 02:30 becomes 01:30 UTC, which the
    // clock shows as 03:30.
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetBefore).toLocalTime();
}

double oleFromDate(const QDateTime& moment)
{
    if (!moment.isValid())
        throw AutomationError(AutomationError::InvalidArgument,
                              QStringLiteral("An invalid date has no OLE Automation date"));
    const QDateTime local = moment.toLocalTime();
    const qint64 day = OleEpoch.daysTo(local.date());
    if (day < FirstOleDay || day > LastOleDay)
        throw AutomationError(
            AutomationError::Overflow,
            QStringLiteral("%1 is outside the OLE Automation dates").arg(local.toString(Qt::ISODate)));
    const double time = local.time().msecsSinceStartOfDay() / MillisecondsPerDay;
    // Before day 0 the time is subtracted, as dateFromOle expects: day -2 at 18:00 is -2.75,
    // whereas adding would give -1.25, another day and time.
    return day >= 0 ? double(day) + time : double(day) - time;
}

QByteArray encodeHeader(const ProgressHeader& header)
{
    QByteArray bytes(ProgressRecordSize, '\0');
    // The field's type sets how many bytes are written, so a wider type in ProgressHeader would
    // change the file's layout.
    qToLittleEndian(header.PositionRecord, bytes.data());
    for (int i = 0; i < MaxItemRecords; ++i)
        qToLittleEndian(header.ItemRecord[i], bytes.data() + 2 + 2 * i);
    return bytes;
}

QByteArray encodeRecord(const ProgressRecord& record)
{
    QByteArray bytes = toWindows1252(record.ItemKey).leftJustified(KeySize, ' ', true);
    // The 16 bytes added here have no defined value until the two doubles below fill them.
    bytes.resize(ProgressRecordSize);
    putDouble(bytes.data() + LastDateOffset, record.LastDate);
    putDouble(bytes.data() + TotalSecondsOffset, record.TotalSeconds);
    return bytes;
}

void writeProgressFile(const QString& path, const ProgressHeader& header,
                       const QList<ProgressRecord>& records, const QStringList& reads)
{
    // The header is written as given: the first entry of records becomes record 2, so the caller
    // must have numbered PositionRecord and ItemRecord to match.
    QByteArray bytes = encodeHeader(header);
    bytes.reserve(ProgressRecordSize * (records.size() + 1));
    for (const ProgressRecord& record : records)
        bytes += encodeRecord(record);
    writeOutputFile(path, bytes, reads);
}

} // namespace tallyboard
