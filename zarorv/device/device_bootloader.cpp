#include "zarorv/device/device.hpp"

namespace zarorv {

BootloaderPipeline Device::getBootloader() const
{
    return {};
}

} // namespace zarorv
