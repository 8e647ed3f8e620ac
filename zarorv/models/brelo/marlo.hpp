#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"

#include <cstdint>

namespace zarorv {

// The Marlo: serials beginning "N6".
class Marlo : public Device {
public:
    explicit Marlo(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x15; }
};

} // namespace zarorv
