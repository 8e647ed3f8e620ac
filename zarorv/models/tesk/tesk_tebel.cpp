/*
 * Builds a Tesk-Tebel from a discovery record, attaching the parts that ModelParts names for it,
 * and lists receive and transmit networks separately.
 */
#include "zarorv/models/tesk/tesk_tebel.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

TeskTebel::TeskTebel(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::TeskTebel))
{
    using Parts = ModelParts<TeskTebel>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void TeskTebel::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskTebelRx());
}

void TeskTebel::fillTxNetworks(std::vector<Network>& networks)
{
    // Transmit has a list of its own, so a network meant for both directions must be in both
    // lists.
    ModelNetworks::append(networks, ModelNetworks::teskTebelTx());
}

} // namespace zarorv
