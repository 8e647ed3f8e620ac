/*
 * Sets up the device from the found record and supplies its networks. The constructor ends with
 * initialize, which is given the settings and disk driver types that ModelParts lists for this
 * class.
 */
#include "zarorv/models/orvix/orvix_toven3_t1s_lin.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

OrvixTOVEN3T1SLIN::OrvixTOVEN3T1SLIN(const FoundDevice& record)
    : WithModelTraits(makeOrvdevice(record, DeviceType::OrvixTOVEN3T1SLIN))
{
    using Parts = ModelParts<OrvixTOVEN3T1SLIN>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void OrvixTOVEN3T1SLIN::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::orvixTOVEN3T1SLIN());
}

// Goes through the receive method, so both directions offer the same networks.
void OrvixTOVEN3T1SLIN::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
