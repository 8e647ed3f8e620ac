/*
 * Describes the Tesk-Lusk T1S as a device class, with traits picked by template argument and
 * networks supplied by overrides.
 */
#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Tesk-Lusk T1S: serials beginning "K7".
class TeskLuskT1S : public WithModelTraits<Device, ModelTraitsTable::teskLuskT1S> {
public:
    explicit TeskLuskT1S(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x38; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    // Repeats the receive list by calling fillRxNetworks.
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
