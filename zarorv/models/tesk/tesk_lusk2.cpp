/*
 * Builds a Tesk-Lusk 2 from a discovery record; naming, networks and going online are inherited
 * from TeskLusk2Base, which leaves only construction here.
 */
#include "zarorv/models/tesk/tesk_lusk2.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

TeskLusk2::TeskLusk2(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::TeskLusk2))
{
    using Parts = ModelParts<TeskLusk2>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

} // namespace zarorv
