#pragma once

#include <QString>

namespace tallyboard {

// Why a path names no regular file to read ("No file name given", "<path> is a folder", "File not
// found: <path>", "<path> is not a regular file"); empty text when it names one.
QString whyNotARegularFile(const QString& path);

} // namespace tallyboard
