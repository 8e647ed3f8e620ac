/*
 * Builds a Tesk-Norrel from a discovery record, attaching the settings and disk drivers that
 * ModelParts names for it, and lists its networks.
 */
#include "zarorv/models/tesk/tesk_norrel.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

TeskNorrel::TeskNorrel(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::TeskNorrel))
{
    using Parts = ModelParts<TeskNorrel>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void TeskNorrel::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskNorrel());
}

void TeskNorrel::fillTxNetworks(std::vector<Network>& networks)
{
    // Transmit and receive networks are the same, so fillRxNetworks is the one place to change
    // them.
    fillRxNetworks(networks);
}

} // namespace zarorv
