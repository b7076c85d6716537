#pragma once

#include <QString>

// Qt takes every file name as UTF-8, whatever the locale: an argument whose bytes are not UTF-8
// would name another file (its bad bytes replaced), and a write would land beside the one meant.
namespace tallyboard {

// The first of the program's arguments that does not read back as its own bytes, shown with its
// bad bytes as \xNN; empty when all do.
QString firstArgumentNotUtf8(int argc, char** argv);

} // namespace tallyboard
