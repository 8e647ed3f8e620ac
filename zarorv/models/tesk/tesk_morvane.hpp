#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Tesk-Morvane: serials beginning "Q9".
class TeskMorvane : public Device {
public:
    explicit TeskMorvane(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x24; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
