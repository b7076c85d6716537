#pragma once

#include "ReportHtml.h"

namespace tallyboard::report {

// The report as a table for a spreadsheet (RFC 4180: a header row, CRLF line ends, a field in
// double quotes when it holds a comma, a quote or a line end, a quote doubled), in UTF-8 with a
// byte order mark, which spreadsheets take as the sign of UTF-8. One row per learner and tool:
// learner, unit key and title, lesson key and title, tool key and title, seconds, last date (ISO
// 8601, local time, empty for none), completed and entered (1 or 0), then the course's title and
// when the report was made (ISO 8601), which every row repeats. Numbers carry no unit, and a
// fraction has a point, whatever the locale. A text that begins as a spreadsheet formula does (=,
// +, -, @) is written with an apostrophe before it, so that the spreadsheet shows it as text.
void writeCsv(const Report& report, const ByteSink& sink);

// One field as RFC 4180 writes it.
QString csvField(const QString& text);

} // namespace tallyboard::report
