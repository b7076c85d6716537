#pragma once

#include "ProgressReport.h"

#include <QByteArray>
#include <QLocale>

#include <functional>

namespace tallyboard::report {

using ByteSink = std::function<void(const QByteArray& bytes)>;

// The report as one HTML page that needs nothing beside it: its style inline, its charts as SVG
// inside it, no script. For a class, a table of learners by units comes first; then each learner's
// part (on a page of its own when printed): the study time and completion charts per unit, a table
// of the units and one of each unit's lessons and tools. The exact figures are there for a program
// to read too: a tool's seconds as <data value>, its last date as <time datetime>.
void writeHtml(const Report& report, const QLocale& locale, const ByteSink& sink);

} // namespace tallyboard::report
