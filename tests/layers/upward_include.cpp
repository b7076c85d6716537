// Compiled within a layer that must not see HEADER: the build of this file is expected to fail with
// the header not found.
#include HEADER
