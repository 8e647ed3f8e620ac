/*
 * Describes the Tesk-Quarn as a device class with a constant product id, whose transmit networks
 * are the same as its receive networks.
 */
#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Tesk-Quarn: serials beginning "N7".
class TeskQuarn : public Device {
public:
    explicit TeskQuarn(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x1C; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
