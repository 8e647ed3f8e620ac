/*
 * Declares a concrete device class whose script, power and MAC address answers come from its
 * traits row, leaving construction, the product id and the network lists to the class itself.
 */
#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The orvOBD2 PRO: serials beginning "W6".
class OrvOBD2PRO : public WithModelTraits<Device, ModelTraitsTable::orvOBD2PRO> {
public:
    explicit OrvOBD2PRO(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x17; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
