/*
 * Sets up this model from a found device, names it with the help of its serial, and uses one
 * network list for both directions.
 */
#include "zarorv/models/brelo/brelo4_2el.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"
#include "zarorv/models/partner_names.hpp"

namespace zarorv {
namespace {

// Each letter has its own name, so the three variants stay distinct in what getProductName
// returns.
constexpr PartnerName brelo42elPartnerNames[] = {
    {'A', "Halvard QK-400-D26"},
    {'B', "Halvard QK-400-MUL"},
    {'C', "Halvard QK-400-OBD"},
};

} // namespace

Brelo4_2EL::Brelo4_2EL(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::Brelo4_2EL))
{
    using Parts = ModelParts<Brelo4_2EL>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

std::string Brelo4_2EL::getProductName() const
{
    // The base name is computed on every call, before brandedName runs, and Device:: keeps that
    // call from coming back to this override.
    return brandedName(getSerial(), brelo42elPartnerNames, Device::getProductName());
}

void Brelo4_2EL::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::brelo4_2EL());
}

void Brelo4_2EL::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
