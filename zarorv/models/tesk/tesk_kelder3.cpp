/*
 * Builds a Tesk-Kelder 3 from a discovery record, attaching the settings and disk drivers that
 * ModelParts names for it, and lists its networks.
 */
#include "zarorv/models/tesk/tesk_kelder3.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

TeskKelder3::TeskKelder3(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::TeskKelder3))
{
    using Parts = ModelParts<TeskKelder3>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void TeskKelder3::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskKelder3());
}

void TeskKelder3::fillTxNetworks(std::vector<Network>& networks)
{
    // The call is virtual, so a subclass that overrides fillRxNetworks changes the transmit list
    // too.
    fillRxNetworks(networks);
}

} // namespace zarorv
