/*
 * Describes the Tesk-Lusk 3 as a device class built from a discovery record, with a constant
 * product id and one network list for both directions.
 */
#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Tesk-Lusk 3: serials beginning "U7".
class TeskLusk3 : public Device {
public:
    explicit TeskLusk3(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x31; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
