/*
 * Sets up the device from the found record, supplies one network list for both directions and
 * sends the byte that has to precede the first request.
 */
#include "zarorv/models/orvix/orvix_toven.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

OrvixTOVEN::OrvixTOVEN(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::OrvixTOVEN))
{
    using Parts = ModelParts<OrvixTOVEN>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

// Returns the result of the driver's write, so the caller learns of a failure. It goes through
// com, which must already be set.
bool OrvixTOVEN::prepareCommunication()
{
    return com->driver->write({0x41});
}

void OrvixTOVEN::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::orvixTOVEN());
}

void OrvixTOVEN::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
