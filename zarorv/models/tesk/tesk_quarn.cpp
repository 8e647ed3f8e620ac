/*
 * Builds a Tesk-Quarn from a discovery record, attaching the settings and disk drivers that
 * ModelParts names for it, and lists its networks.
 */
#include "zarorv/models/tesk/tesk_quarn.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

TeskQuarn::TeskQuarn(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::TeskQuarn))
{
    using Parts = ModelParts<TeskQuarn>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void TeskQuarn::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskQuarn());
}

void TeskQuarn::fillTxNetworks(std::vector<Network>& networks)
{
    // Calls the receive version rather than naming the list again, which keeps the two directions
    // equal.
    fillRxNetworks(networks);
}

} // namespace zarorv
