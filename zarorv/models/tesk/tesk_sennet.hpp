/*
 * Describes the Tesk-Sennet as a device class built from a discovery record, with a constant
 * product id and one network list for both directions.
 */
#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Tesk-Sennet: serials beginning "Q5".
class TeskSennet : public Device {
public:
    explicit TeskSennet(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x13; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
