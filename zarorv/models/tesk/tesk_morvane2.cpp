#include "zarorv/models/tesk/tesk_morvane2.hpp"

#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/device_type.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

TeskMorvane2::TeskMorvane2(const FoundDevice& record) : Device(makeOrvdevice(record, DeviceType::TeskMorvane2))
{
    using Parts = ModelParts<TeskMorvane2>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void TeskMorvane2::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskMorvane2());
}

void TeskMorvane2::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
