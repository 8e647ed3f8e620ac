/*
 * Builds Durnal from the found record with this device type, and only then calls initialize with
 * the model's settings and disk driver types and the record's driver maker.
 */
#include "zarorv/models/orvix/orvix_quim.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

OrvixQUIM::OrvixQUIM(const FoundDevice& record) : Durnal(makeOrvdevice(record, DeviceType::OrvixQUIM))
{
    using Parts = ModelParts<OrvixQUIM>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

} // namespace zarorv
