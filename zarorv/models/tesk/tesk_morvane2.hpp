#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Tesk-Morvane 2: serials beginning "Z5".
class TeskMorvane2 : public Device {
public:
    explicit TeskMorvane2(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x39; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;

    // The device variant, found once the device is open; 2 means not known yet.
    int32_t variant = 2;
};

} // namespace zarorv
