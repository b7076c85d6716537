#pragma once

#include "ReportHtml.h"

#include <QString>
#include <QStringList>

namespace tallyboard::report {

// The report's page printed to PDF by a headless Chromium (Debian's chromium): the same page, its
// SVG charts and its print style (each learner of a class on a new page) as a browser shows
// them, which Qt's own HTML printing cannot (it draws no SVG and little CSS). The page and the
// browser's profile live in a temporary folder; the PDF goes through the same safe writer as every
// output. Throws AutomationError 53 when no Chromium is installed, 5 when it fails.
void writePdf(const Report& report, const QLocale& locale, const QString& output, const QStringList& reads);

// The browser the PDF is made with, or empty when there is none.
QString chromiumExecutable();

} // namespace tallyboard::report
