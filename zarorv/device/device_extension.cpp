/*
 * Gives the hooks their neutral answers: an extension that overrides none of them lets opens and
 * frames pass, handles no failure and drops the repo.
 */
#include "zarorv/device/device_extension.hpp"

#include "zarorv/firmware/fw_repo.hpp"

namespace zarorv {

bool DeviceExtension::onDeviceOpen(Device::OpenFlags, const Device::OpenHandler&)
{
    return true;
}

bool DeviceExtension::handleOpenFailure(Device::OpenFlags, const Device::OpenHandler&)
{
    return false;
}

void DeviceExtension::setRepo(std::unique_ptr<Bootloader::FWRepo>) {}

bool DeviceExtension::transmitHook(const std::shared_ptr<Frame>&, bool&)
{
    return true;
}

} // namespace zarorv
