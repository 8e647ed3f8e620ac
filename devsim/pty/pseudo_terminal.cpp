#include "devsim/pty/pseudo_terminal.hpp"

#include "devsim/net/errno_failure.hpp"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace zar::devsim {

pseudo_terminal::pseudo_terminal()
{
    // Raw from the start: a cooked line discipline would echo and rewrite the device's bytes
    // before the host has set its own mode.
    termios raw{};
    ::cfmakeraw(&raw);
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, &raw, nullptr) != 0)
        throw_errno("openpty");
    slave_path_ = name;
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
}

pseudo_terminal::~pseudo_terminal()
{
    hang_up();
    if (slave_ >= 0)
        ::close(slave_);
}

void pseudo_terminal::hang_up()
{
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}

} // namespace zar::devsim
