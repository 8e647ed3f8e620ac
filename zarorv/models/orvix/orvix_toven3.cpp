/*
 * Sets up the device from the found record and supplies its networks. The constructor ends with
 * initialize, which takes the model's settings and disk driver types and the record's driver
 * maker.
 */
#include "zarorv/models/orvix/orvix_toven3.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

OrvixTOVEN3::OrvixTOVEN3(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::OrvixTOVEN3))
{
    using Parts = ModelParts<OrvixTOVEN3>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void OrvixTOVEN3::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::orvixTOVEN3());
}

// Reuses the receive list, so the two directions cannot drift apart.
void OrvixTOVEN3::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
