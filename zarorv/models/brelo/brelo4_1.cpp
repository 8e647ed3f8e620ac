/*
 * Sets up this model from a found device and supplies one network list for both directions.
 */
#include "zarorv/models/brelo/brelo4_1.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

Brelo4_1::Brelo4_1(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::Brelo4_1))
{
    using Parts = ModelParts<Brelo4_1>;
    // ModelParts picks the settings and disk driver types at compile time, while the driver
    // factory comes from the record at run time.
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void Brelo4_1::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::brelo4_1());
}

void Brelo4_1::fillTxNetworks(std::vector<Network>& networks)
{
    // There is no separate transmit list: networks added for receiving are offered for sending
    // too.
    fillRxNetworks(networks);
}

} // namespace zarorv
