/*
 * Sets up a Tesk-Ulver 2 from a discovery record with the settings and disk drivers that
 * ModelParts names for it, and lists its networks.
 */
#include "zarorv/models/tesk/tesk_ulver2.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

TeskUlver2::TeskUlver2(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::TeskUlver2))
{
    using Parts = ModelParts<TeskUlver2>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void TeskUlver2::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskUlver2());
}

void TeskUlver2::fillTxNetworks(std::vector<Network>& networks)
{
    // The receive list doubles as the transmit list, so both stay equal after an edit.
    fillRxNetworks(networks);
}

} // namespace zarorv
