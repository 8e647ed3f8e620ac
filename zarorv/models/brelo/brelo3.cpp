/*
 * Constructs the model from a found device and fills both of its network lists from one source.
 */
#include "zarorv/models/brelo/brelo3.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

Brelo3::Brelo3(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::Brelo3))
{
    using Parts = ModelParts<Brelo3>;
    // Runs in the body, once the base holds the descriptor; the template arguments select this
    // model's settings and disk drivers.
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void Brelo3::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::brelo3());
}

void Brelo3::fillTxNetworks(std::vector<Network>& networks)
{
    // Sending uses the receive list, so a change to that list alters both.
    fillRxNetworks(networks);
}

} // namespace zarorv
