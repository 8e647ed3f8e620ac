#include "zarorv/device/device.hpp"
#include "zarorv/device/reconnect_clock.hpp"
#include "zarorv/link/serial_field.hpp"
#include "zarorv/util/clock_slot.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace zarorv {
namespace {

using namespace std::chrono_literals;

constexpr auto leaveGrace = 500ms;
constexpr auto leavePoll = 10ms;

ClockSlot& reconnectClockSlot()
{
    static ClockSlot installed;
    return installed;
}

// A restart command is often the last thing sent before a reconnect; closing the link at once
// would drop it from the transport's write queue. Waits until the device has left the link, or
// until it surely had the time to be sent.
void awaitLeaving(Communication& com, Clock& clock)
{
    std::mutex mutex;
    std::condition_variable never;
    std::unique_lock lock(mutex);
    const auto left = [&] { return com.isDisconnected(); };
    const auto deadline = clock.now() + leaveGrace;
    while (!left() && clock.now() < deadline)
        clock.waitUntil(lock, never, std::min(deadline, clock.now() + leavePoll), left);
}

} // namespace

std::shared_ptr<Clock> reconnectClock()
{
    return reconnectClockSlot().get();
}

void setReconnectClock(std::shared_ptr<Clock> clock)
{
    reconnectClockSlot().set(std::move(clock));
}

bool Device::reconnect(std::chrono::milliseconds timeout, std::chrono::milliseconds interval)
{
    if (isOnline())
        goOffline();
    const bool paused = com->readsArePaused();
    // Nothing may use the driver while it is replaced: a heartbeat rests until the end.
    periodicTask.reset();
    const Lifetime quiet = heartbeat ? suppressDisconnects() : Lifetime();
    const auto clock = reconnectClock();
    awaitLeaving(*com, *clock);
    if (!com->close())
        return false;

    const auto find = com->driver->getFindFunction();
    const auto start = clock->now();
    std::vector<FoundDevice> found;
    while (clock->now() - start < timeout) {
        found.clear();
        find(found);
        for (auto& candidate : found) {
            if (std::strncmp(candidate.serial, data.serial, serialLength) != 0 || !useDriverOf(candidate))
                continue;
            // Reads that were paused stay paused on the new driver.
            if (paused)
                com->pauseReads();
            if (com->open())
                return true;
            if (paused)
                com->resumeReads();
        }
        clock->sleepFor(interval);
    }
    return false;
}

} // namespace zarorv
