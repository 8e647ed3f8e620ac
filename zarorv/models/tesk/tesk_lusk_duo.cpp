/*
 * Sets up a Tesk-Lusk Duo from a discovery record with the settings and disk drivers that
 * ModelParts names for it, and lists its networks.
 */
#include "zarorv/models/tesk/tesk_lusk_duo.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

TeskLuskDuo::TeskLuskDuo(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::TeskLuskDuo))
{
    using Parts = ModelParts<TeskLuskDuo>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void TeskLuskDuo::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskLuskDuo());
}

void TeskLuskDuo::fillTxNetworks(std::vector<Network>& networks)
{
    // Whatever fillRxNetworks adds is the transmit list as well, so there is no second list to
    // maintain.
    fillRxNetworks(networks);
}

} // namespace zarorv
