/*
 * Builds the device from a discovery record and fills its network lists, using one list for both
 * directions.
 */
#include "zarorv/models/orvix/ether_plovet.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

EtherPLOVET::EtherPLOVET(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::EtherPLOVET))
{
    using Parts = ModelParts<EtherPLOVET>;
    // Runs in the constructor body because the base must first have been built from the
    // descriptor.
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void EtherPLOVET::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::etherPLOVET());
}

void EtherPLOVET::fillTxNetworks(std::vector<Network>& networks)
{
    // A virtual call, so a subclass that overrides the receive list changes this one too.
    fillRxNetworks(networks);
}

} // namespace zarorv
