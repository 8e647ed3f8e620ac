/*
 * Declares a device that supplies its own receive and transmit networks.
 */
#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Orvix TOVEN3 T1S/LIN: serials beginning "X5".
class OrvixTOVEN3T1SLIN : public Device {
public:
    explicit OrvixTOVEN3T1SLIN(const FoundDevice& record);

    // Shared with OrvixTOVEN3 and OrvixTOVEN3FlexRay, so the product ID does not identify this
    // model by itself.
    uint8_t getProductId() const override { return 0x21; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
