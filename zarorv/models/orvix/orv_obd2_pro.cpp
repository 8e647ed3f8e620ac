/*
 * Builds the device from a discovery record and reports the same networks for receiving and
 * transmitting.
 */
#include "zarorv/models/orvix/orv_obd2_pro.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

OrvOBD2PRO::OrvOBD2PRO(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::OrvOBD2PRO))
{
    using Parts = ModelParts<OrvOBD2PRO>;
    // The parts types are chosen at compile time from the class itself, while the driver factory
    // comes from the record.
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void OrvOBD2PRO::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::orvOBD2PRO());
}

void OrvOBD2PRO::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
