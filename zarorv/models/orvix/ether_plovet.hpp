/*
 * Declares a concrete device class that takes its constant answers from its traits row and adds
 * what a row cannot hold: construction from a discovery record, the product id and the network
 * lists.
 */
#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The EtherPLOVET: serials beginning "W5".
class EtherPLOVET : public WithModelTraits<Device, ModelTraitsTable::etherPLOVET> {
public:
    explicit EtherPLOVET(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x26; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
