#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Orvix TOVEN: serials 50000 to 79999.
class OrvixTOVEN : public Device {
public:
    explicit OrvixTOVEN(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x01; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
