/*
 * Moves bytes over a non-blocking tty descriptor, with every wait also watching a wake event, so
 * that another thread can end a transfer. Reading waits first and then takes what is there;
 * writing tries first and waits only when the port takes no more. Both turn the outcome of a wait
 * into a status through the same helper.
 */
#include "zarorv/transports/dxx/tty_chip_channel.hpp"

#include "zarorv/transports/platform/serial_port.hpp"
#include "zarorv/transports/platform/wake_event.hpp"

#include <cerrno>
#include <poll.h>
#include <utility>

namespace zarorv {
namespace {

class TtyChipChannel : public DxxChannel {
public:
    TtyChipChannel(UniqueFd port, WakeEvent wakeEvent) : port(std::move(port)), wakeEvent(std::move(wakeEvent)) {}

    // On entry `size` is the room in the buffer, on success the bytes received. The first bytes to
    // arrive end the call, even if they do not fill the buffer.
    int read(uint8_t* buffer, size_t& size, int timeoutMs) override
    {
        // One deadline spans all retries: if 200 of 500 ms pass before a read that yields nothing,
        // the next wait gets 300.
        const DxxDeadline deadline(timeoutMs);
        for (;;) {
            short revents = 0;
            if (const int waited = waitFor(POLLIN, revents, deadline.remainingMs()); waited != dxx_ok)
                return waited;
            // Read before looking at `revents`, so bytes still queued at a hang-up are delivered
            // first.
            const ssize_t got = ::read(port.get(), buffer, size);
            if (got > 0) {
                size = static_cast<size_t>(got);
                return dxx_ok;
            }
            // End of file is the hang-up of a port whose device went away.
            if (got == 0 || (errno != EAGAIN && errno != EINTR) || (revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
                // A read of zero bytes leaves errno unset, so it is given a value here for the
                // caller.
                errno = got == 0 ? EIO : errno;
                return dxx_system_error;
            }
        }
    }

    int write(const uint8_t* buffer, size_t& size) override
    {
        for (;;) {
            const ssize_t put = ::write(port.get(), buffer, size);
            if (put >= 0) {
                // The port may take fewer bytes than offered; `size` then tells the caller how
                // many went.
                size = static_cast<size_t>(put);
                return dxx_ok;
            }
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN)
                return dxx_system_error;
            short revents = 0;
            // Without a time-out, only room in the port, a wake or a failure ends this wait.
            if (const int waited = waitFor(POLLOUT, revents, -1); waited != dxx_ok)
                return waited;
        }
    }

    void wake() override { wakeEvent.signal(); }

private:
    int waitFor(short events, short& revents, int timeoutMs)
    {
        switch (waitReady(port.get(), events, wakeEvent, revents, timeoutMs)) {
        case Readiness::Woken:
            return dxx_aborted;
        case Readiness::Failed:
            return dxx_system_error;
        case Readiness::TimedOut:
            return dxx_timed_out;
        case Readiness::Ready:
            break;
        }
        return dxx_ok;
    }

    UniqueFd port;
    WakeEvent wakeEvent;
};

} // namespace

std::unique_ptr<DxxChannel> openTtyChipChannel(const std::string& path)
{
    UniqueFd port = openSerialPort(path);
    WakeEvent wakeEvent;
    if (!port || !wakeEvent.create())
        return nullptr;
    return std::make_unique<TtyChipChannel>(std::move(port), std::move(wakeEvent));
}

} // namespace zarorv
