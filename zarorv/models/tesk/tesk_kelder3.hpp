/*
 * Describes the Tesk-Kelder 3 as a device class with compile-time traits, a constant product id
 * and one network list for both directions.
 */
#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Tesk-Kelder 3: serials beginning "K6".
class TeskKelder3 : public WithModelTraits<Device, ModelTraitsTable::teskKelder3> {
public:
    // Explicit, so a FoundDevice is not converted implicitly.
    explicit TeskKelder3(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x36; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
