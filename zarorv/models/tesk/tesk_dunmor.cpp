/*
 * Builds a Tesk-Dunmor from a discovery record, wiring in the settings and disk drivers that
 * ModelParts names for it, and lists its networks.
 */
#include "zarorv/models/tesk/tesk_dunmor.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

TeskDunmor::TeskDunmor(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::TeskDunmor))
{
    using Parts = ModelParts<TeskDunmor>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void TeskDunmor::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskDunmor());
}

void TeskDunmor::fillTxNetworks(std::vector<Network>& networks)
{
    // Transmit reuses the receive list, so a change in fillRxNetworks changes both directions.
    fillRxNetworks(networks);
}

} // namespace zarorv
