#include "zarorv/models/orvix/orvix_toven2.hpp"

#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/device_type.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"
#include "zarorv/models/partner_names.hpp"

namespace zarorv {
namespace {

constexpr PartnerName partnerNames[] = {{'A', "Halvard QK-100"}};

} // namespace

OrvixTOVEN2::OrvixTOVEN2(const FoundDevice& record) : Device(makeOrvdevice(record, DeviceType::OrvixTOVEN2))
{
    using Parts = ModelParts<OrvixTOVEN2>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

std::string OrvixTOVEN2::getProductName() const
{
    return brandedName(getSerial(), partnerNames, Device::getProductName());
}

void OrvixTOVEN2::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::orvixTOVEN2());
}

void OrvixTOVEN2::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
