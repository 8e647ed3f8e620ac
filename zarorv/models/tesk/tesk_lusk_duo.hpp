/*
 * Describes the Tesk-Lusk Duo as a device class with a constant product id, whose transmit
 * networks are the same as its receive networks.
 */
#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Tesk-Lusk Duo: serials beginning "U9".
class TeskLuskDuo : public Device {
public:
    explicit TeskLuskDuo(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x20; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
