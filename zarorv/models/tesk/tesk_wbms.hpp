#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Tesk-wBMS: serials beginning "J8".
class TeskwBMS : public Device {
public:
    explicit TeskwBMS(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x30; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;

    // The device variant, found once the device is open; 0 means not known yet.
    int32_t variant = 0;
};

} // namespace zarorv
