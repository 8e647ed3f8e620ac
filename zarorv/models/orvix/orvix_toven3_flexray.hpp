#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Orvix TOVEN3 FlexRay: serials beginning "X9".
class OrvixTOVEN3FlexRay : public Device {
public:
    explicit OrvixTOVEN3FlexRay(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x21; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
