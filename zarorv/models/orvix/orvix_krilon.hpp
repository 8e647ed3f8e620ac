#pragma once

#include "zarorv/link/found_device.hpp"
#include "zarorv/models/orvix/durnal.hpp"

#include <cstdint>

namespace zarorv {

// The Orvix KRILON: serials beginning "30".
class OrvixKRILON : public Durnal {
public:
    explicit OrvixKRILON(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x0A; }
};

} // namespace zarorv
