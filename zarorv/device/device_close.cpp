#include "zarorv/device/device.hpp"
#include "zarorv/device/device_extension.hpp"

namespace zarorv {

// The heartbeat and the keep-alive, declared after the link, are stopped before the link goes.
Device::~Device()
{
    if (com && com->isOpen())
        close();
}

bool Device::close()
{
    if (!com) {
        report(APIEvent::Type::UnknownError, APIEvent::Severity::Error);
        return false;
    }
    stopHeartbeat();
    if (isOnline())
        goOffline();
    // goOffline starts a heartbeat again for a device that stays open.
    stopHeartbeat();
    forEachExtension([](const std::shared_ptr<DeviceExtension>& extension) {
        extension->onDeviceClose();
        return true;
    });
    return com->close();
}

} // namespace zarorv
