#pragma once

#include "zarorv/transports/mac_address.hpp"

#include <cstddef>
#include <cstdint>

namespace zarorv {

// The handle of a raw Ethernet device: its adapter's index in the adapter list in bits 31-24 and
// the last three bytes of its MAC address below, byte 3 highest.
constexpr int32_t makeDeviceHandle(size_t adapterIndex, const MacAddress& device)
{
    return static_cast<int32_t>(static_cast<uint32_t>(adapterIndex & 0xFF) << 24 | uint32_t{device[3]} << 16 |
                                uint32_t{device[4]} << 8 | device[5]);
}

constexpr size_t adapterIndexOf(int32_t handle)
{
    return static_cast<uint32_t>(handle) >> 24;
}

// The device's MAC address: the maker's prefix and the handle's low three bytes.
constexpr MacAddress deviceMacOf(int32_t handle)
{
    const auto bits = static_cast<uint32_t>(handle);
    return makerMac(static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits));
}

} // namespace zarorv
