/*
 * Sets up a Tesk-NorrelXL from a discovery record with the settings and disk drivers that
 * ModelParts names for it, and lists its networks.
 */
#include "zarorv/models/tesk/tesk_norrel_xl.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_networks.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

TeskNorrelXL::TeskNorrelXL(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::TeskNorrelXL))
{
    using Parts = ModelParts<TeskNorrelXL>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

void TeskNorrelXL::fillRxNetworks(std::vector<Network>& networks)
{
    // The list is separate from the Tesk-Norrel one, so a change there does not reach this model.
    ModelNetworks::append(networks, ModelNetworks::teskNorrelXL());
}

void TeskNorrelXL::fillTxNetworks(std::vector<Network>& networks)
{
    fillRxNetworks(networks);
}

} // namespace zarorv
