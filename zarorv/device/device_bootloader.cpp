/*
 * Supplies the defaults: an empty pipeline and an accepted hardware revision.
 */
#include "zarorv/device/device.hpp"

namespace zarorv {

BootloaderPipeline Device::getBootloader()
{
    return {};
}

bool Device::meetsHardwareRevision() const
{
    return true;
}

} // namespace zarorv
