/*
 * Builds a Tesk-Lusk 3 from a discovery record, attaching the settings and disk drivers that
 * ModelParts names for it, and lists its networks.
 */
#include "zarorv/models/tesk/tesk_lusk3.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

TeskLusk3::TeskLusk3(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::TeskLusk3))
{
    using Parts = ModelParts<TeskLusk3>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void TeskLusk3::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskLusk3());
}

void TeskLusk3::fillTxNetworks(std::vector<Network>& networks)
{
    // Both directions share one list; a network for only one direction would need a separate list
    // here.
    fillRxNetworks(networks);
}

} // namespace zarorv
