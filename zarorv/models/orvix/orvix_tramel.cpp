/*
 * Sets up the device from the found record and supplies its networks. The base is built with the
 * device type first, since initialize works on the finished base object.
 */
#include "zarorv/models/orvix/orvix_tramel.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

OrvixTramel::OrvixTramel(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::OrvixTramel))
{
    using Parts = ModelParts<OrvixTramel>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void OrvixTramel::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::orvixTramel());
}

// Passes the vector on to the receive method, so one list serves both directions.
void OrvixTramel::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
