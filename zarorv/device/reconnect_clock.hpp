#pragma once

#include "zarorv/util/clock.hpp"

#include <memory>

namespace zarorv {

// What `Device::reconnect` waits on between its searches: the steady clock unless replaced, so
// tests of a device that never comes back skip the minute instead of living through it.
std::shared_ptr<Clock> reconnectClock();
// An empty pointer puts the steady clock back.
void setReconnectClock(std::shared_ptr<Clock> clock);

} // namespace zarorv
