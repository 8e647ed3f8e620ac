#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The EtherPLOVET: serials beginning "W5".
class EtherPLOVET : public Device {
public:
    explicit EtherPLOVET(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x26; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
