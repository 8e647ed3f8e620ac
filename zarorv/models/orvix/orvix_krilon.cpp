/*
 * Constructs the device in two steps: Durnal is built from the found record with this device type,
 * then initialize receives the model's own settings and disk driver types.
 */
#include "zarorv/models/orvix/orvix_krilon.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

OrvixKRILON::OrvixKRILON(const FoundDevice& record) : Durnal(makeOrvdevice(record, DeviceType::OrvixKRILON))
{
    using Parts = ModelParts<OrvixKRILON>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

} // namespace zarorv
