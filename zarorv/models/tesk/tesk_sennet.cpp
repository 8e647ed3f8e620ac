/*
 * Sets up a Tesk-Sennet from a discovery record with the settings and disk drivers that ModelParts
 * names for it, and lists its networks.
 */
#include "zarorv/models/tesk/tesk_sennet.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

TeskSennet::TeskSennet(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::TeskSennet))
{
    using Parts = ModelParts<TeskSennet>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void TeskSennet::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskSennet());
}

void TeskSennet::fillTxNetworks(std::vector<Network>& networks)
{
    // There is no transmit list of its own; editing fillRxNetworks affects both directions.
    fillRxNetworks(networks);
}

} // namespace zarorv
