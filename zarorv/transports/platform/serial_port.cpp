#include "zarorv/transports/platform/serial_port.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace zarorv {
namespace {

bool makeRaw(int fd)
{
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0)
        return false;
    ::cfmakeraw(&settings);
    settings.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return ::cfsetispeed(&settings, B115200) == 0 && ::cfsetospeed(&settings, B115200) == 0 &&
           ::tcsetattr(fd, TCSANOW, &settings) == 0;
}

bool rtsOff(int fd)
{
    const int rts = TIOCM_RTS;
    // A pseudo-terminal has no modem lines; that is no reason to refuse it.
    return ::ioctl(fd, TIOCMBIC, &rts) == 0 || errno == ENOTTY || errno == EINVAL;
}

} // namespace

UniqueFd openSerialPort(const std::string& path)
{
    UniqueFd port(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!port)
        return port;
    // TIOCEXCL does not stop a privileged process; the lock stops a second open of ours as well.
    const bool ready = ::flock(port.get(), LOCK_EX | LOCK_NB) == 0 && ::ioctl(port.get(), TIOCEXCL) == 0 &&
                       makeRaw(port.get()) && rtsOff(port.get()) && ::tcflush(port.get(), TCIFLUSH) == 0;
    if (!ready) {
        const int cause = errno;
        port.reset();
        errno = cause;
    }
    return port;
}

} // namespace zarorv
