#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Orvix TOVEN: serials 50000 to 79999.
class OrvixTOVEN : public WithModelTraits<Device, ModelTraitsTable::orvixTOVEN> {
public:
    explicit OrvixTOVEN(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x01; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
    // Wakes the device's command processor with a bare 0x41 before the first request.
    bool prepareCommunication() override;
};

} // namespace zarorv
