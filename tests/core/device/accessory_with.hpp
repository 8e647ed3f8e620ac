#pragma once

#include "devsim/sim/device_profile.hpp"

#include <cstdint>

namespace zar::core::device_tests {

// An accessory of version 1.2.3.4 that reports these capabilities.
inline devsim::accessory_memory accessory_with(std::uint32_t capabilities)
{
    devsim::accessory_memory accessory;
    accessory.capabilities = capabilities;
    accessory.version = {1, 2, 3, 4};
    return accessory;
}

} // namespace zar::core::device_tests
