/*
 * Probes descriptors 0 to 2 in ascending order, so that open(), which returns the lowest free
 * number, lands directly on the closed one.
 */
#include "StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

namespace tallyboard {

namespace {

bool holdIfClosed(int descriptor)
{
    if (::fcntl(descriptor, F_GETFD) != -1)
        return false;
    const int opened = ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != descriptor) {
        ::dup2(opened, descriptor);
        ::close(opened);
    }
    // True even when /dev/null could not be opened.
    return true;
}

} // namespace

ClosedStreams holdStandardStreams()
{
    holdIfClosed(STDIN_FILENO);
    ClosedStreams closed;
    closed.output = holdIfClosed(STDOUT_FILENO);
    closed.error = holdIfClosed(STDERR_FILENO);
    return closed;
}

} // namespace tallyboard
