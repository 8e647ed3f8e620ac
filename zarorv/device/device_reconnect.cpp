#include "zarorv/device/device.hpp"

#include <cstring>
#include <thread>

namespace zarorv {
namespace {

constexpr size_t serialLength = 6;

} // namespace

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
    const auto start = std::chrono::steady_clock::now();
    std::vector<FoundDevice> found;
    while (std::chrono::steady_clock::now() - start < timeout) {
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
        std::this_thread::sleep_for(interval);
    }
    return false;
}

} // namespace zarorv
