/*
 * Sets up the device from the found record and supplies its networks. The base is built with the
 * device type before initialize receives the settings and disk driver types.
 */
#include "zarorv/models/orvix/orvix_salk2.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

OrvixSALK2::OrvixSALK2(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::OrvixSALK2))
{
    using Parts = ModelParts<OrvixSALK2>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void OrvixSALK2::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::orvixSALK2());
}

// Delegates to the receive list, so a change there reaches both directions.
void OrvixSALK2::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
