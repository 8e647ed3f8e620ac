/*
 * Sets up the device from the found record, supplies one network list for both directions and
 * connects the model to the FlexRay code. The extension and the controllers both come from
 * functions in FlexRay that receive this device, so no FlexRay state is kept here.
 */
#include "zarorv/models/orvix/orvix_toven3_flexray.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/flexray/model_flexray.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

OrvixTOVEN3FlexRay::OrvixTOVEN3FlexRay(const FoundDevice& record)
    : WithModelTraits(makeOrvdevice(record, DeviceType::OrvixTOVEN3FlexRay))
{
    using Parts = ModelParts<OrvixTOVEN3FlexRay>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void OrvixTOVEN3FlexRay::fillRxNetworks(std::vector<Network>& networks)
{
    ModelNetworks::append(networks, ModelNetworks::orvixTOVEN3FlexRay());
}

// Transmit networks are the receive networks, so edit only the receive list.
void OrvixTOVEN3FlexRay::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

void OrvixTOVEN3FlexRay::addModelExtensions()
{
    FlexRay::addModelExtension(*this);
}

// The list is fetched from FlexRay on each call, not cached in this class.
std::vector<std::shared_ptr<FlexRay::Controller>> OrvixTOVEN3FlexRay::getFlexRayControllers() const
{
    return FlexRay::modelControllers(*this);
}

} // namespace zarorv
