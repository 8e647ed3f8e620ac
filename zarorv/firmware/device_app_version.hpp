#pragma once

#include <cstdint>

namespace zarorv {

// The application version of a chip's firmware, as a device reports it and as a bootloader checks it.
struct DeviceAppVersion {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;

    bool operator==(const DeviceAppVersion&) const = default;
};

} // namespace zarorv
