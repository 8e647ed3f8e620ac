/*
 * Sets up this model from a found device and answers both network queries from a single list; its
 * product name is left to the base.
 */
#include "zarorv/models/brelo/brelo4_industrial.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

Brelo4Industrial::Brelo4Industrial(const FoundDevice& record)
    : WithModelTraits(makeOrvdevice(record, DeviceType::Brelo4Industrial))
{
    using Parts = ModelParts<Brelo4Industrial>;
    // The base is already constructed from the descriptor at this point, and initialize adds the
    // model's own settings and disk drivers.
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void Brelo4Industrial::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::brelo4Industrial());
}

void Brelo4Industrial::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
