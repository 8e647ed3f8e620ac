/*
 * Sets up this model from a found device, gives it a product name that can depend on its serial,
 * and fills both network lists from one source.
 */
#include "zarorv/models/brelo/brelo4_2.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"
#include "zarorv/models/partner_names.hpp"

namespace zarorv {
namespace {

// Both letters lead to the same name here.
constexpr PartnerName brelo42PartnerNames[] = {{'A', "Halvard QK-300"}, {'B', "Halvard QK-300"}};

} // namespace

Brelo4_2::Brelo4_2(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::Brelo4_2))
{
    using Parts = ModelParts<Brelo4_2>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

std::string Brelo4_2::getProductName() const
{
    // The Device:: qualifier bypasses virtual dispatch; a plain getProductName() would call this
    // override again without end. Its result is passed as the name to use without a partner match.
    return brandedName(getSerial(), brelo42PartnerNames, Device::getProductName());
}

void Brelo4_2::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::brelo4_2());
}

void Brelo4_2::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
