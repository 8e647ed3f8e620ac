#include "zarorv/device/device.hpp"
#include "zarorv/device/reconnect_clock.hpp"
#include "zarorv/util/clock_slot.hpp"

#include <cstring>

namespace zarorv {
namespace {

constexpr size_t serialLength = 6;

ClockSlot& slot()
{
    static ClockSlot installed;
    return installed;
}

} // namespace

std::shared_ptr<Clock> reconnectClock()
{
    return slot().get();
}

void setReconnectClock(std::shared_ptr<Clock> clock)
{
    slot().set(std::move(clock));
}

bool Device::reconnect(std::chrono::milliseconds timeout, std::chrono::milliseconds interval)
{
    if (isOnline())
        goOffline();
    const bool paused = com->readsArePaused();
    // Nothing may use the driver while it is replaced: a heartbeat rests until the end.
    periodicTask.reset();
    const Lifetime quiet = heartbeat ? suppressDisconnects() : Lifetime();
    if (!com->close())
        return false;

    const auto find = com->driver->getFindFunction();
    const auto clock = reconnectClock();
    const auto start = clock->now();
    std::vector<FoundDevice> found;
    while (clock->now() - start < timeout) {
        found.clear();
        find(found);
        for (auto& candidate : found) {
            if (std::strncmp(candidate.serial, data.serial, serialLength) != 0 || !candidate.makeDriver)
                continue;
            auto driver = candidate.makeDriver(report, data);
            if (!driver)
                continue;
            com->driver = std::move(driver);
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
