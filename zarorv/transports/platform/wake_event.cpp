/*
 * Lets one thread interrupt another's poll through an eventfd. After create, signal makes the
 * descriptor readable, waitReady and waitWoken see that without consuming it, and reset drains it.
 */
#include "zarorv/transports/platform/wake_event.hpp"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>

namespace zarorv {

bool WakeEvent::create()
{
    // Non-blocking, so reset returns at once when nothing was signalled.
    event.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    return static_cast<bool>(event);
}

void WakeEvent::signal()
{
    // The counter is read back only by reset, so the event stays readable for every later poll.
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(event.get(), &one, sizeof one);
}

void WakeEvent::reset()
{
    uint64_t count = 0;
    // One read zeroes the counter however many signals came before.
    [[maybe_unused]] const auto read = ::read(event.get(), &count, sizeof count);
}

Readiness waitReady(int fd, short events, const WakeEvent& wake, short& revents, int timeoutMs)
{
    pollfd waits[2] = {{fd, events, 0}, {wake.fd(), POLLIN, 0}};
    int ready = 0;
    while ((ready = ::poll(waits, 2, timeoutMs)) < 0) {
        if (errno != EINTR)
            return Readiness::Failed;
    }
    if (ready == 0)
        return Readiness::TimedOut;
    // Tested before fd, so steady traffic cannot hide a wake; revents is left untouched then.
    if (waits[1].revents != 0)
        return Readiness::Woken;
    revents = waits[0].revents;
    return Readiness::Ready;
}

bool waitWoken(const WakeEvent& wake, std::chrono::milliseconds timeout)
{
    pollfd wait{wake.fd(), POLLIN, 0};
    return ::poll(&wait, 1, static_cast<int>(timeout.count())) > 0;
}

} // namespace zarorv
