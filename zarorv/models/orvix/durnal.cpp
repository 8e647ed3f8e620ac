/*
 * Supplies the behaviour common to the models built on Durnal: it accepts every network in both
 * directions, lists its receive networks, and creates the communication link. FlexRay support is
 * delegated to free functions that are given the device itself.
 */
#include "zarorv/models/orvix/durnal.hpp"

#include "zarorv/flexray/model_flexray.hpp"
#include "zarorv/link/multi_channel_communication.hpp"
#include "zarorv/models/model_networks.hpp"

#include <utility>

namespace zarorv {

bool Durnal::isSupportedRxNetwork(const Network&) const
{
    return true;
}

bool Durnal::isSupportedTxNetwork(const Network&) const
{
    return true;
}

void Durnal::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::durnal());
}

std::shared_ptr<Communication> Durnal::makeCommunication(std::unique_ptr<Driver> driver,
                                                         Communication::PacketizerFactory makeConfiguredPacketizer,
                                                         std::unique_ptr<Encoder> encoder,
                                                         std::unique_ptr<Decoder> decoder)
{
    // Driver, packetizer factory, encoder and decoder are handed on by move, so the parameters
    // must not be used after this call.
    return std::make_shared<MultiChannelCommunication>(report, std::move(driver), std::move(makeConfiguredPacketizer),
                                                       std::move(encoder), std::move(decoder), 1);
}

void Durnal::addModelExtensions()
{
    FlexRay::addModelExtension(*this);
}

std::vector<std::shared_ptr<FlexRay::Controller>> Durnal::getFlexRayControllers() const
{
    return FlexRay::modelControllers(*this);
}

} // namespace zarorv
