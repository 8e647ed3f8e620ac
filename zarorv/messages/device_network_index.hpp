#pragma once

#include "zarorv/network/network.hpp"

#include <cstdint>

namespace zarorv {

// The network a device means by its own network index in replies: indexes 0 to 100, with 74 and
// everything above 100 standing for no network (INVALID).
Network::NetID netIdOfDeviceIndex(uint8_t index);

} // namespace zarorv
