/*
 * Tracks where the device was last found against the address its current driver was made for, and
 * replaces the driver when the two differ. foundAt notes a move, followMove later acts on it, and
 * useDriverOf does the swap; whereaboutsLock guards both addresses.
 */
#include "zarorv/device/device.hpp"

#include <utility>

namespace zarorv {

void Device::foundAt(const FoundDevice& record)
{
    std::lock_guard lock(whereaboutsLock);
    // The first sighting becomes the driver's address; only later ones can count as a move.
    if (!driverAddress) {
        driverAddress = record.address;
        return;
    }
    if (record.address == *driverAddress)
        movedTo.reset();
    else
        movedTo = record;
}

std::string Device::foundAddress() const
{
    std::lock_guard lock(whereaboutsLock);
    if (movedTo)
        return movedTo->address;
    return driverAddress.value_or(std::string());
}

bool Device::useDriverOf(const FoundDevice& record)
{
    if (!record.makeDriver)
        return false;
    // Some drivers read where to reach the device from the handle as they are made.
    const auto handle = std::exchange(data.handle, record.handle);
    std::unique_ptr<Driver> driver;
    try {
        driver = record.makeDriver(report, data);
    } catch (...) {
        // The old driver stays in use when making the new one throws or yields null, so the handle
        // must go back to the one it belongs to.
        data.handle = handle;
        throw;
    }
    if (!driver) {
        data.handle = handle;
        return false;
    }
    com->driver = std::move(driver);
    std::lock_guard lock(whereaboutsLock);
    driverAddress = record.address;
    movedTo.reset();
    return true;
}

void Device::followMove()
{
    std::optional<FoundDevice> moved;
    {
        std::lock_guard lock(whereaboutsLock);
        // The move is taken out in its own scope because useDriverOf locks whereaboutsLock itself.
        // If the swap then fails, the move is forgotten until foundAt records it again.
        moved = std::exchange(movedTo, std::nullopt);
    }
    if (moved)
        useDriverOf(*moved);
}

} // namespace zarorv
