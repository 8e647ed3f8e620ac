#pragma once

#include "zarorv/device/device.hpp"

#include <string>
#include <vector>

namespace zarorv {

// The Tesk-Lusk 2 and 2ZL: one device type, told apart only by their serial prefixes.
class TeskLusk2Base : public Device {
public:
    std::string getProductName() const override;
    void fillRxNetworks(std::vector<Network>& networks) override;
    void fillTxNetworks(std::vector<Network>& networks) override;
    // Only switches the device's traffic on: no keep-alive, client id, locks or new heartbeat.
    bool goOnline() override;

protected:
    explicit TeskLusk2Base(const orvdevice_t& descriptor) : Device(descriptor) {}
};

} // namespace zarorv
