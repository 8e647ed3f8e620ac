#include "zarorv/models/tesk/tesk_morvane.hpp"

#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/device_type.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

TeskMorvane::TeskMorvane(const FoundDevice& record) : Device(makeOrvdevice(record, DeviceType::TeskMorvane))
{
    using Parts = ModelParts<TeskMorvane>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void TeskMorvane::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskMorvaneRx());
}

void TeskMorvane::fillTxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskMorvaneTx());
}

} // namespace zarorv
