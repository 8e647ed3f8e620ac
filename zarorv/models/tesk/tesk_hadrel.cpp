/*
 * Turns a discovery record into a working Tesk-Hadrel, with the settings and disk drivers chosen
 * by ModelParts, and lists its networks.
 */
#include "zarorv/models/tesk/tesk_hadrel.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

TeskHadrel::TeskHadrel(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::TeskHadrel))
{
    using Parts = ModelParts<TeskHadrel>;
    // Runs in the body because the Device base must already be constructed from the descriptor.
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void TeskHadrel::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskHadrel());
}

void TeskHadrel::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
