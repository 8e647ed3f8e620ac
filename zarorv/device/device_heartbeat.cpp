/*
 * Starts and stops the device's heartbeat: at most one exists, none is made without a link, and a
 * second start changes nothing.
 */
#include "zarorv/device/device.hpp"

namespace zarorv {

void Device::startHeartbeat()
{
    if (!heartbeat && com)
        heartbeat = std::make_unique<Heartbeat>(*this, heartbeatTiming, heartbeatClock);
}

void Device::restartHeartbeat()
{
    stopHeartbeat();
    startHeartbeat();
}

void Device::stopHeartbeat()
{
    heartbeat.reset();
}

Lifetime Device::suppressDisconnects()
{
    stopHeartbeat();
    // The caller must hold the result for as long as the quiet should last.
    return Lifetime([this] { startHeartbeat(); });
}

} // namespace zarorv
