#pragma once

#include "AutomationError.h"

#include <QObject>
#include <QString>

#include <functional>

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
// another unit or at the end of the collection. A unit with no item is not entered. Shows the
// busy pointer while it scans.
bool unitEntered(QObject* menu, qint16 unit);

} // namespace tallyboard
