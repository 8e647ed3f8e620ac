/*
 * Builds the device from a discovery record and keeps its transmit networks equal to its receive
 * networks.
 */
#include "zarorv/models/orvix/orv_obd2_sim.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

OrvOBD2SIM::OrvOBD2SIM(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::OrvOBD2SIM))
{
    using Parts = ModelParts<OrvOBD2SIM>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void OrvOBD2SIM::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::orvOBD2SIM());
}

void OrvOBD2SIM::fillTxNetworks(std::vector<Network>& networks)
{
    // Appending through the receive function leaves one list to maintain, so a network added there
    // appears in both directions.
    fillRxNetworks(networks);
}

} // namespace zarorv
