/*
 * Builds a Tesk-Sennet 2 from a discovery record, attaching the settings and disk drivers that
 * ModelParts names for it, and lists its networks.
 */
#include "zarorv/models/tesk/tesk_sennet2.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

TeskSennet2::TeskSennet2(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::TeskSennet2))
{
    using Parts = ModelParts<TeskSennet2>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void TeskSennet2::fillRxNetworks(std::vector<Network>& networks)
{
    // Uses its own list, apart from the Tesk-Sennet one, and fillTxNetworks relies on it too.
    ModelNetworks::append(networks, ModelNetworks::teskSennet2());
}

void TeskSennet2::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
