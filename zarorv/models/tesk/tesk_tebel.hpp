/*
 * Describes the Tesk-Tebel as a device class with compile-time traits and two independent network
 * lists, one for each direction.
 */
#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Tesk-Tebel: serials beginning "Q8".
class TeskTebel : public WithModelTraits<Device, ModelTraitsTable::teskTebel> {
public:
    explicit TeskTebel(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x1D; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    // Does not forward to fillRxNetworks, so the lists can differ.
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
