#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The orvOBD2 PRO: serials beginning "W6".
class OrvOBD2PRO : public Device {
public:
    explicit OrvOBD2PRO(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x17; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
