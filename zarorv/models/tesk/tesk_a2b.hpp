/*
 * Declares a device class that takes its traits from a table entry and overrides its product ID
 * and network lists.
 */
#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Tesk-A2B: serials beginning "J9".
class TeskA2B : public WithModelTraits<Device, ModelTraitsTable::teskA2B> {
public:
    explicit TeskA2B(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x28; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    // Calls fillRxNetworks, so a change to the receive list changes this one too.
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
