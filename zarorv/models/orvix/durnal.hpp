#pragma once

#include "zarorv/device/device.hpp"

#include <vector>

namespace zarorv {

// The Orvix QUIM and KRILON: they take frames of any network and list no networks to transmit on.
class Durnal : public Device {
public:
    bool isSupportedRxNetwork(const Network& network) const override;
    bool isSupportedTxNetwork(const Network& network) const override;
    void fillRxNetworks(std::vector<Network>& networks) override;

protected:
    explicit Durnal(const orvdevice_t& descriptor) : Device(descriptor) {}
};

} // namespace zarorv
