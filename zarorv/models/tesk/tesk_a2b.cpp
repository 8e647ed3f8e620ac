/*
 * Sets up a Tesk-A2B device from a found record and supplies its network lists; the transmit list
 * is filled by the receive method.
 */
#include "zarorv/models/tesk/tesk_a2b.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

TeskA2B::TeskA2B(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::TeskA2B))
{
    using Parts = ModelParts<TeskA2B>;
    // Runs in the body, once the base is built, with the part types that ModelParts selects.
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void TeskA2B::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskA2B());
}

void TeskA2B::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
