#pragma once

#include <QtGlobal>

#include <optional>

// What the host's process holds in memory, for reports of long runs.
namespace tallyboard::host {

// The resident set size in KiB (VmRSS of /proc/self/status); none where the system does not tell.
std::optional<qint64> residentKiB();

// The KiB of the heap's blocks in use, without the allocator's free memory and bookkeeping: it
// tells a program that holds more and more from an allocator that keeps more and more (such as
// AddressSanitizer's, whose own memory is resident too).
qint64 heapInUseKiB();

} // namespace tallyboard::host
