/*
 * Describes the Tesk-Lusk 2ZL, which differs from TeskLusk2 in its traits entry while sharing
 * TeskLusk2Base.
 */
#pragma once

#include "zarorv/link/found_device.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/tesk/tesk_lusk2_base.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <cstdint>

namespace zarorv {

// The Tesk-Lusk 2ZL: serials beginning "U6".
class TeskLusk2ZL : public WithModelTraits<TeskLusk2Base, ModelTraitsTable::teskLusk2ZL> {
public:
    explicit TeskLusk2ZL(const FoundDevice& record);

    // Equal to the TeskLusk2 id, so the id alone cannot separate them.
    uint8_t getProductId() const override { return 0x1B; }
};

} // namespace zarorv
