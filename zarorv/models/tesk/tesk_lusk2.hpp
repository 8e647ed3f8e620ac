/*
 * Describes the Tesk-Lusk 2 as a thin layer of traits and product id over the behaviour in
 * TeskLusk2Base.
 */
#pragma once

#include "zarorv/link/found_device.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/tesk/tesk_lusk2_base.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <cstdint>

namespace zarorv {

// The Tesk-Lusk 2: serials beginning "U5".
class TeskLusk2 : public WithModelTraits<TeskLusk2Base, ModelTraitsTable::teskLusk2> {
public:
    explicit TeskLusk2(const FoundDevice& record);

    // TeskLusk2ZL returns the same id.
    uint8_t getProductId() const override { return 0x1B; }
};

} // namespace zarorv
