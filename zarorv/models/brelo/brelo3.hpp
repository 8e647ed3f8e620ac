#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Brelo 3: serials 80000 to 139999.
class Brelo3 : public Device {
public:
    explicit Brelo3(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x02; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
