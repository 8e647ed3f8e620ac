#pragma once

#include <cstdint>

namespace zarorv {

class Device;

// The fixed-size descriptor discovery fills for each device; the device keeps its own copy.
#pragma pack(push, 1)
struct orvdevice_t {
    Device* device = nullptr;
    int32_t handle = 0;
    uint32_t type = 0;   // the device-type id
    char serial[7] = {}; // six characters and a terminating zero; fill with copySerialField
};
#pragma pack(pop)

static_assert(sizeof(orvdevice_t) == 23);

} // namespace zarorv
