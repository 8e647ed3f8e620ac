/*
 * Holds the behaviour that both Lusk 2 models inherit: choosing a product name by serial, listing
 * networks and going online.
 */
#include "zarorv/models/tesk/tesk_lusk2_base.hpp"

#include "zarorv/link/commands.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/partner_names.hpp"

namespace zarorv {
namespace {

// A and B share one name, as do C and D; the usual Device name is passed alongside for other
// serials.
constexpr PartnerName lusk2PartnerNames[] = {
    {'A', "Halvard QK-200"},
    {'B', "Halvard QK-200"},
    {'C', "Halvard QK-200-CLK"},
    {'D', "Halvard QK-200-CLK"},
};

constexpr uint8_t lusk2OnlineState = 16;

} // namespace

std::string TeskLusk2Base::getProductName() const
{
    return brandedName(getSerial(), lusk2PartnerNames, Device::getProductName());
}

void TeskLusk2Base::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskLusk2());
}

bool TeskLusk2Base::goOnline()
{
    // A failed send returns before the device state and online flag are touched.
    if (!com->sendCommandByte(static_cast<uint8_t>(Command::EnableNetworkCommunication), 1))
        return false;
    setDeviceState(lusk2OnlineState);
    online = true;
    return true;
}

void TeskLusk2Base::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
