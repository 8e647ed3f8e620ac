/*
 * Sets up the model from a found device and turns both online-mode requests into the same reported
 * error.
 */
#include "zarorv/models/brelo/marlo.hpp"

#include "zarorv/device/device_type.hpp"
#include "zarorv/models/device_initialize.hpp"
#include "zarorv/models/make_orvdevice.hpp"
#include "zarorv/models/model_parts.hpp"

namespace zarorv {

Marlo::Marlo(const FoundDevice& record) : WithModelTraits(makeOrvdevice(record, DeviceType::Marlo))
{
    using Parts = ModelParts<Marlo>;
    initialize<Parts::Settings, Parts::DiskReadDriver, Parts::DiskWriteDriver>(record.makeDriver);
}

bool Marlo::goOnline()
{
    return refuseOnlineMode();
}

bool Marlo::goOffline()
{
    // Going offline fails too, so a false result here does not mean that the device is still
    // online.
    return refuseOnlineMode();
}

bool Marlo::refuseOnlineMode()
{
    report(APIEvent::Type::OnlineNotSupported, APIEvent::Severity::Error);
    return false;
}

} // namespace zarorv
