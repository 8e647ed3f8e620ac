/*
 * Sets up this model from a found device, picks its product name by serial, and fills the receive
 * and transmit lists alike.
 */
#include "zarorv/models/brelo/brelo4_4.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"
#include "zarorv/models/partner_names.hpp"

namespace zarorv {
namespace {

// Pairs a letter with the full name to show; a new partner variant needs an entry here.
constexpr PartnerName brelo44PartnerNames[] = {
    {'A', "Halvard QK-410-D26"},
    {'B', "Halvard QK-410-DB9"},
    {'C', "Halvard QK-410-OBD"},
};

} // namespace

Brelo4_4::Brelo4_4(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::Brelo4_4))
{
    using Parts = ModelParts<Brelo4_4>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

std::string Brelo4_4::getProductName() const
{
    // The ordinary name goes in as the fallback. It must be asked of Device explicitly, since an
    // unqualified call would recurse into this method.
    return brandedName(getSerial(), brelo44PartnerNames, Device::getProductName());
}

void Brelo4_4::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::brelo4_4());
}

void Brelo4_4::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
