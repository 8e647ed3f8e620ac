#pragma once

#include "zarorv/transports/raw_ethernet_frame.hpp"

namespace zarorv::test {

// The host adapter and the device that the raw Ethernet tests frame packets between.
inline const MacAddress hostMac{0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
inline const MacAddress deviceMac = makerMac(0x01, 0x02, 0x03);

} // namespace zarorv::test
