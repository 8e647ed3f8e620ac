#pragma once

#include "zarorv/link/found_device.hpp"
#include "zarorv/models/orvix/durnal.hpp"

#include <cstdint>

namespace zarorv {

// The Orvix QUIM: serials beginning "40".
class OrvixQUIM : public Durnal {
public:
    explicit OrvixQUIM(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x0B; }
};

} // namespace zarorv
