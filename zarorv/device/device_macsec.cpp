/*
 * Checks a MACsec configuration against the device and writes its serialized image as a binary
 * file. One nonzero limit is enough to pass the first check. An empty image is refused here
 * because writeBinaryFile would send nothing and still return true.
 */
#include "zarorv/device/device.hpp"
#include "zarorv/device/service_checks.hpp"

namespace zarorv {

bool Device::writeMACsecConfig(const MACsecConfig& config)
{
    if (config.maxSecY == 0 && config.maxSA == 0 && config.maxRules == 0) {
        services::reportError(*this, APIEvent::Type::MACsecNotSupported);
        return false;
    }
    if (config.deviceType != data.type) {
        services::reportError(*this, APIEvent::Type::MACsecConfigMismatch);
        return false;
    }
    const auto image = config.serialize();
    if (image.empty()) {
        services::reportError(*this, APIEvent::Type::ParameterOutOfRange);
        return false;
    }
    return writeBinaryFile(image, config.fileIndex);
}

} // namespace zarorv
