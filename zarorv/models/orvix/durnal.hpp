#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/models/model_traits_table.hpp"
#include "zarorv/models/with_model_traits.hpp"

#include <memory>
#include <vector>

namespace zarorv {

// The Orvix QUIM and KRILON: they take frames of any network and list no networks to transmit on.
class Durnal : public WithModelTraits<Device, ModelTraitsTable::durnal> {
public:
    bool isSupportedRxNetwork(const Network& network) const override;
    bool isSupportedTxNetwork(const Network& network) const override;
    void fillRxNetworks(std::vector<Network>& networks) override;
    // A multi-channel link with one channel.
    std::shared_ptr<Communication> makeCommunication(std::unique_ptr<Driver> driver,
                                                     Communication::PacketizerFactory makeConfiguredPacketizer,
                                                     std::unique_ptr<Encoder> encoder,
                                                     std::unique_ptr<Decoder> decoder) override;
    void addModelExtensions() override;
    std::vector<std::shared_ptr<FlexRay::Controller>> getFlexRayControllers() const override;

protected:
    explicit Durnal(const orvdevice_t& descriptor) : WithModelTraits(descriptor) {}
};

} // namespace zarorv
