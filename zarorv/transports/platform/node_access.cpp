/*
 * Turns faccessat's result into one number: 0 on success, otherwise the errno it set.
 */
#include "zarorv/transports/platform/node_access.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zarorv {

int nodeAccessError(const std::string& path)
{
    return ::faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

} // namespace zarorv
