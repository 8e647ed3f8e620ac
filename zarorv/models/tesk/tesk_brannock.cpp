/*
 * Sets up a Tesk-Brannock device from a found record, supplies its network lists and derives its
 * product name from the serial and a partner table.
 */
#include "zarorv/models/tesk/tesk_brannock.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"
#include "zarorv/models/partner_names.hpp"

namespace zarorv {
namespace {

constexpr PartnerName brannockPartnerNames[] = {{'A', "Halvard QK-210"}};

} // namespace

TeskBrannock::TeskBrannock(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::TeskBrannock))
{
    using Parts = ModelParts<TeskBrannock>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

std::string TeskBrannock::getProductName() const
{
    // The base name is passed in as an argument. The Device:: qualifier matters: without it this
    // method would call itself endlessly.
    return brandedName(getSerial(), brannockPartnerNames, Device::getProductName());
}

void TeskBrannock::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::teskBrannock());
}

void TeskBrannock::fillTxNetworks(std::vector<Network>& networks)
{
    // Transmit and receive share one list.
    fillRxNetworks(networks);
}

} // namespace zarorv
