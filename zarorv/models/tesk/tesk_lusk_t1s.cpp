/*
 * Builds a Tesk-Lusk T1S from a discovery record, attaching the settings and disk drivers that
 * ModelParts names for it, and lists its networks.
 */
#include "zarorv/models/tesk/tesk_lusk_t1s.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

TeskLuskT1S::TeskLuskT1S(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::TeskLuskT1S))
{
    using Parts = ModelParts<TeskLuskT1S>;
    // The template arguments fix the parts at compile time; the driver factory comes from the
    // record at run time.
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void TeskLuskT1S::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskLuskT1S());
}

void TeskLuskT1S::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
