#pragma once

#include "zarorv/link/found_device.hpp"
#include "zarorv/models/tesk/tesk_lusk2_base.hpp"

#include <cstdint>

namespace zarorv {

// The Tesk-Lusk 2: serials beginning "U5".
class TeskLusk2 : public TeskLusk2Base {
public:
    explicit TeskLusk2(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x1B; }
};

} // namespace zarorv
