#pragma once

// A program started with standard output or error closed would hand those descriptors to the next
// file it opens, and its messages would go into that file. The programs take them first.
namespace tallyboard {

struct ClosedStreams {
    bool output = false;
    bool error = false;
};

// Opens /dev/null on each of the three standard descriptors that is closed; says which of output
// and error were.
ClosedStreams holdStandardStreams();

} // namespace tallyboard
