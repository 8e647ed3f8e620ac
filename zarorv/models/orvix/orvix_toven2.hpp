#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace zarorv {

// The Orvix TOVEN 2: serials beginning "X6".
class OrvixTOVEN2 : public Device {
public:
    explicit OrvixTOVEN2(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x12; }
    std::string getProductName() const override;
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;

    // The device variant, found once the device is open; 2 means not known yet.
    int32_t variant = 2;
};

} // namespace zarorv
