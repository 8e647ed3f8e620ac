/*
 * Declares a device that supplies its own receive and transmit networks.
 */
#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Orvix TOVEN 3: serials beginning "X7".
class OrvixTOVEN3 : public Device {
public:
    explicit OrvixTOVEN3(const FoundDevice& record);

    // OrvixTOVEN3FlexRay and OrvixTOVEN3T1SLIN return 0x21 too, so this ID alone does not tell the
    // three apart.
    uint8_t getProductId() const override { return 0x21; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
