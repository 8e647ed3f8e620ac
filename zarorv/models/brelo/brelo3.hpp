/*
 * Ties one model to its traits, product id and networks, leaving the rest to the Device base.
 */
#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Brelo 3: serials 80000 to 139999.
class Brelo3 : public WithModelTraits<Device, ModelTraitsTable::brelo3> {
public:
    explicit Brelo3(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x02; }
    // Appends to the caller's vector; fillTxNetworks calls this one and so adds the same networks.
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
