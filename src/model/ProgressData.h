#pragma once

#include <tallyboard/AutomationError.h>

#include <QObject>
#include <QString>

#include <array>
#include <exception>
#include <functional>
#include <vector>

class ICollection;

// Reading the learner's progress data file onto the host's menu items.
namespace tallyboard {

// The learner's current position, derived from the progress file's position record.
struct ProgressPosition {
    qint16 unit = 0;
    QString unitKey;
    QString lessonKey;
};

// Copies the file's item records onto the menu items and derives position from its position
// record. Each step that fails goes to reportStep and the reading goes on with the next. False,
// changing nothing, when the file cannot be opened (a missing one is created empty) or is empty.
bool readProgressData(const QString& filename, QObject* menu, ProgressPosition& position,
                      const std::function<void(const AutomationError&)>& reportStep);

// A unit is entered when every lesson of its run of items is; the run ends at the first item of
// another unit or at the end of the collection. A unit with no item is not entered.
bool unitEntered(QObject* menu, qint16 unit);

// The same answers for many units from one reading of every item's IndexKey, so that a fill that
// asks for each unit does not scan the course from its start each time. A key that cannot be read
// fails every answer whose scan would have reached it, with the same failure.
class UnitRuns {
public:
    explicit UnitRuns(ICollection& menu);
    bool entered(qint16 unit) const;

private:
    bool scanRun(qint16 unit, int first) const;

    ICollection& m_menu;
    std::vector<int> m_unitAt;         // by position - 1, up to the first key that failed
    std::array<int, 256> m_firstRun{}; // a unit's first position, 0 for none
    std::exception_ptr m_failure;      // reading the item after the last of m_unitAt
    // Each unit's answer once it is known: its run is scanned once, however many unit items share
    // its number (the lessons' Entered does not change while the answers are asked).
    mutable std::array<signed char, 256> m_answers = filledAnswers();
    static constexpr std::array<signed char, 256> filledAnswers()
    {
        std::array<signed char, 256> answers{};
        answers.fill(-1);
        return answers;
    }
};

} // namespace tallyboard
