// The learner's progress data file, read at start-up onto the host's menu items, and the rule by
// which a whole unit counts as entered.
#include "model/ProgressData.h"
#include "model/MenuItems.h"
#include "model/ProgressFile.h"
#include "model/ItemKeys.h"
#include "platform/Conversions.h"
#include "platform/MemberAccess.h"

#include <tallyboard/AutomationError.h>
#include <tallyboard/ICollection.h>

namespace tallyboard {

namespace {

QString withoutTrailingSpaces(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

} // namespace

bool readProgressData(const QString& filename, QObject* Menu, ProgressPosition& position,
                      const std::function<void(const AutomationError&)>& reportStep)
{
    ProgressFile file;
    if (!file.open(filename)) {
        // Without it nothing of the learner's progress shows: the host learns why.
        if (!filename.isEmpty())
            reportStep(AutomationError(AutomationError::BadFileName, file.errorString()));
        return false;
    }
    if (file.length() == 0)
        return false;

    // From here each step that fails is reported and the reading goes on with the next.
    const auto step = [&reportStep](const auto& work) {
        try {
            work();
        } catch (const AutomationError& error) {
            reportStep(error);
        }
    };

    ProgressHeader header;
    step([&] {
        // Read into a header of its own: GCC 12 may otherwise hand `header` to readHeader as its
        // return slot and drop the zeroing above, leaving it undefined when the read throws.
        const ProgressHeader read = file.readHeader();
        header = read;
    });

    QString positionKey;
    step([&] { positionKey = file.readRecord(header.PositionRecord).ItemKey; });
    position.unitKey = keys::unitKeyFromKey(positionKey);
    position.lessonKey = keys::lessonKeyFromKey(positionKey);
    step([&] { position.unit = keys::unitNumberFromKey(positionKey); });

    for (qint16 number : header.ItemRecord) {
        if (number == 0)
            break;
        step([&] {
            const ProgressRecord record = file.readRecord(number); // its failures name the record
            const QString key = withoutTrailingSpaces(record.ItemKey);
            // What fails after the record was read names it too: a bad header's records may all
            // fail alike.
            try {
                // The trees show a study time in whole seconds of 32 bits: one beyond them is this
                // record's failure, said here, not a fill that would end at it with nothing said.
                if (!roundsIntoInt32(record.TotalSeconds))
                    throw AutomationError(AutomationError::Overflow,
                                          QStringLiteral("the study time %1 seconds is out of range")
                                              .arg(record.TotalSeconds));
                const QDateTime lastDate = dateFromOle(record.LastDate);
                QObject* item = menuCollection(Menu).Item(key);
                writeItem(item, itemMember::TotalSeconds, record.TotalSeconds);
                writeItem(item, itemMember::LastDate, lastDate);
                writeItem(item, itemMember::Entered, true);
            } catch (const AutomationError& error) {
                throw AutomationError(error.number(), QStringLiteral("Record %1 of %2 (\"%3\"): %4")
                                                          .arg(number)
                                                          .arg(filename, key, error.description()));
            }
        });
    }

    QObject* unitItem = nullptr;
    bool alreadyEntered = false;
    step([&] {
        unitItem = menuCollection(Menu).Item(position.unitKey);
        alreadyEntered = itemFlag(unitItem, itemMember::Entered);
    });
    if (!alreadyEntered) {
        step([&] {
            if (unitEntered(Menu, position.unit))
                writeItem(unitItem, itemMember::Entered, true);
        });
    }
    return true;
}

bool unitEntered(QObject* Menu, qint16 Unit)
{
    return UnitRuns(menuCollection(Menu)).entered(Unit);
}

UnitRuns::UnitRuns(ICollection& menu)
    : m_menu(menu)
{
    try {
        const int count = menu.Count();
        m_unitAt.reserve(std::size_t(count));
        for (int position = 1; position <= count; ++position) {
            const int unit = keys::unitFromIndexKey(itemInt32(menu.Item(position), itemMember::IndexKey, position));
            m_unitAt.push_back(unit);
            if (m_firstRun[std::size_t(unit)] == 0)
                m_firstRun[std::size_t(unit)] = position;
        }
    } catch (...) {
        m_failure = std::current_exception();
    }
}

// The scan from the collection's start, with the keys read already: it starts at the unit's
// first item and ends at the first item of another unit or at the end.
bool UnitRuns::entered(qint16 unit) const
{
    const int first = unit >= 0 && unit <= 255 ? m_firstRun[std::size_t(unit)] : 0;
    if (first == 0) {
        if (m_failure)
            std::rethrow_exception(m_failure);
        return false;
    }
    signed char& answer = m_answers[std::size_t(unit)];
    if (answer < 0)
        answer = scanRun(unit, first) ? 1 : 0;
    return answer == 1;
}

bool UnitRuns::scanRun(qint16 unit, int first) const
{
    for (int position = first;; ++position) {
        if (position > int(m_unitAt.size())) {
            if (m_failure)
                std::rethrow_exception(m_failure);
            return true;
        }
        if (m_unitAt[std::size_t(position - 1)] != unit)
            return true;
        QObject* item = m_menu.Item(position);
        if (itemInt16(item, itemMember::ItemType, position) == LessonItem &&
            !itemFlag(item, itemMember::Entered, position))
            return false;
    }
}

} // namespace tallyboard
