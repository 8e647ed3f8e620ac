/*
 * Answers questions about the device's supported networks from its receive and transmit lists.
 * Counting and picking by type both use the receive list, so an n from 1 up to the count finds a
 * network.
 */
#include "zarorv/device/device.hpp"

#include <algorithm>

namespace zarorv {
namespace {

bool containsNetId(const std::vector<Network>& networks, const Network& network)
{
    return std::any_of(networks.begin(), networks.end(),
                       [&](const Network& entry) { return entry.getNetID() == network.getNetID(); });
}

} // namespace

bool Device::isSupportedRxNetwork(const Network& network) const
{
    return containsNetId(supportedRXNetworks, network);
}

bool Device::isSupportedTxNetwork(const Network& network) const
{
    return containsNetId(supportedTXNetworks, network);
}

size_t Device::countNetworksOfType(Network::Type type) const
{
    return static_cast<size_t>(std::count_if(supportedRXNetworks.begin(), supportedRXNetworks.end(),
                                             [&](const Network& entry) { return entry.getType() == type; }));
}

Network Device::getNthNetworkOfType(Network::Type type, size_t n) const
{
    size_t seen = 0;
    for (const auto& entry : supportedRXNetworks) {
        // The count rises for matching types alone and before the comparison, so the first match
        // is 1; 0 or a number past the last gives a default Network.
        if (entry.getType() == type && ++seen == n)
            return entry;
    }
    return {};
}

} // namespace zarorv
