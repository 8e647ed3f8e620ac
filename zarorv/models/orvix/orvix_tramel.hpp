/*
 * Declares a device whose traits come from the orvixTramel entry of the traits table, while the
 * class itself answers for its product ID and its receive and transmit networks.
 */
#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Orvix Tramel: serials beginning "W9".
class OrvixTramel : public WithModelTraits<Device, ModelTraitsTable::orvixTramel> {
public:
    explicit OrvixTramel(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x33; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
