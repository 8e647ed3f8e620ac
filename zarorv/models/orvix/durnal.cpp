#include "zarorv/models/orvix/durnal.hpp"

#include "zarorv/models/model_networks.hpp"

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

} // namespace zarorv
