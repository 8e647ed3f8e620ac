/*
 * Builds a Tesk-Kelder 2 from a discovery record, gives it a product name of its own and lists its
 * networks.
 */
#include "zarorv/models/tesk/tesk_kelder2.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

TeskKelder2::TeskKelder2(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::TeskKelder2))
{
    using Parts = ModelParts<TeskKelder2>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

std::string TeskKelder2::getProductName() const
{
    // Fixed text that replaces the Device name outright; the base version is not called.
    return "Tesk-Kelder 2";
}

void TeskKelder2::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskKelder2());
}

void TeskKelder2::fillTxNetworks(std::vector<Network>& networks)
{
    // One list serves both directions, so edit it in fillRxNetworks.
    fillRxNetworks(networks);
}

} // namespace zarorv
