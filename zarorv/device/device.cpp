/*
 * Holds the answers a device gives when its model overrides nothing, together with the extension
 * list that the rest of the device works through. Lookups by name and the firmware update check
 * both go through forEachExtension, whose callback returns false to end the walk. The extension
 * list and the component versions each have their own mutex, held only while the data is touched.
 */
#include "zarorv/device/device.hpp"

#include "zarorv/device/device_extension.hpp"
#include "zarorv/device/device_settings.hpp"
#include "zarorv/events/event_manager.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zarorv {

Device::Device(const orvdevice_t& descriptor) : data(descriptor)
{
    // The copied descriptor must point back at this object, not at whatever the source descriptor
    // named.
    data.device = this;
}

const std::vector<ChipInfo>& Device::getChipInfo() const
{
    // Static, because the caller receives a reference that must outlive this call.
    static const std::vector<ChipInfo> none;
    return none;
}

bool Device::isOnline() const
{
    return online;
}

bool Device::isOpen() const
{
    // A device without a link counts as neither open nor disconnected.
    return com && com->isOpen();
}

bool Device::isDisconnected() const
{
    return com && com->isDisconnected();
}

std::optional<uint64_t> Device::getScriptStartAddressFlash() const
{
    return std::nullopt;
}

std::optional<uint64_t> Device::getScriptStartAddressSD() const
{
    return std::nullopt;
}

bool Device::requiresScriptErase() const
{
    return false;
}

std::vector<std::shared_ptr<FlexRay::Controller>> Device::getFlexRayControllers() const
{
    return {};
}

bool Device::supportsLiveData() const
{
    return false;
}

size_t Device::getDiskCount() const
{
    return 0;
}

bool Device::supportsComponentVersions() const
{
    const std::lock_guard hold(componentVersionsLock);
    return !componentVersions.empty();
}

bool Device::requiresExternalPower() const
{
    return true;
}

bool Device::supportsMACAddresses() const
{
    return true;
}

std::string Device::describe() const
{
    return getProductName() + ' ' + getSerial();
}

std::string Device::getSerial() const
{
    // The length is bounded by the array, so a serial number that fills it without a terminating
    // zero is still read correctly.
    return std::string(data.serial, strnlen(data.serial, sizeof data.serial));
}

void Device::addExtension(std::shared_ptr<DeviceExtension> extension)
{
    std::lock_guard lock(extensionsLock);
    extensions.push_back(std::move(extension));
}

std::shared_ptr<DeviceExtension> Device::getExtension(const std::string& name)
{
    std::shared_ptr<DeviceExtension> found;
    forEachExtension([&](const std::shared_ptr<DeviceExtension>& extension) {
        if (name == extension->getName())
            found = extension;
        // Stops at the first match, so a later extension of the same name cannot replace it.
        return !found;
    });
    return found;
}

void Device::forEachExtension(const std::function<bool(const std::shared_ptr<DeviceExtension>&)>& fn)
{
    // The callback runs after the lock is released, so it may itself add or look up extensions
    // without deadlocking on this non-recursive mutex. The copied shared pointers keep each
    // extension alive meanwhile.
    std::vector<std::shared_ptr<DeviceExtension>> copy;
    {
        std::lock_guard lock(extensionsLock);
        copy = extensions;
    }
    for (const auto& extension : copy) {
        if (!fn(extension))
            return;
    }
}

bool Device::firmwareUpdateSupported()
{
    bool supported = false;
    forEachExtension([&](const std::shared_ptr<DeviceExtension>& extension) {
        supported = extension->providesFirmwareUpdate();
        // Ending at the first yes keeps a later extension from overwriting it with false.
        return !supported;
    });
    return supported;
}

} // namespace zarorv
