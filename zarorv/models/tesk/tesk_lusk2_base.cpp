#include "zarorv/models/tesk/tesk_lusk2_base.hpp"

#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/partner_names.hpp"

namespace zarorv {
namespace {

constexpr PartnerName partnerNames[] = {
    {'A', "Halvard QK-200"},
    {'B', "Halvard QK-200"},
    {'C', "Halvard QK-200-CLK"},
    {'D', "Halvard QK-200-CLK"},
};

} // namespace

std::string TeskLusk2Base::getProductName() const
{
    return brandedName(getSerial(), partnerNames, Device::getProductName());
}

void TeskLusk2Base::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskLusk2());
}

void TeskLusk2Base::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
