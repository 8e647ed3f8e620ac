/*
 * Describes the Tesk-NorrelXL as a device class built from a discovery record, with a constant
 * product id and one network list for both directions.
 */
#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The Tesk-NorrelXL: serials beginning "K9".
class TeskNorrelXL : public Device {
public:
    explicit TeskNorrelXL(const FoundDevice& record);

    uint8_t getProductId() const override { return 0x27; }
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
};

} // namespace zarorv
