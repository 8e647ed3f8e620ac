#pragma once

#include <cerrno>
#include <system_error>

namespace zar::devsim {

// Throws the failure of the system call `what` just made, as errno tells it.
[[noreturn]] inline void throw_errno(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace zar::devsim
