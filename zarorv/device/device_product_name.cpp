/*
 * Takes the product name from the device type alone.
 */
#include "zarorv/device/device.hpp"
#include "zarorv/device/device_type.hpp"

namespace zarorv {

std::string Device::getProductName() const
{
    return DeviceType::genericName(data.type);
}

} // namespace zarorv
