#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace zarorv {

// The Tesk-Kelder 2: serials K50300 to K5ZZZZ.
class TeskKelder2 : public Device {
public:
    explicit TeskKelder2(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x32; }
    std::string getProductName() const override;
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
