#pragma once

#include "zarorv/link/found_device.hpp"
#include "zarorv/link/orvdevice.hpp"

#include <cstdint>

namespace zarorv {

// A fresh descriptor for a device found as `record`: no device yet, the record's handle and serial.
orvdevice_t makeOrvdevice(const FoundDevice& record, uint32_t type);

} // namespace zarorv
