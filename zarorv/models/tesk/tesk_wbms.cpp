#include "zarorv/models/tesk/tesk_wbms.hpp"

#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/device_type.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

TeskwBMS::TeskwBMS(const FoundDevice& record) : Device(makeOrvdevice(record, DeviceType::TeskwBMS))
{
    using Parts = ModelParts<TeskwBMS>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void TeskwBMS::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskwBMS());
}

void TeskwBMS::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
