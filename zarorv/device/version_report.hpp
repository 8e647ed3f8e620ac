#pragma once

#include <cstdint>
#include <string>

namespace zarorv {

// The firmware version one chip of the device runs, as the device's version queries give it.
struct VersionReport {
    uint8_t id = 0; // the chip id
    std::string name;
    uint8_t major = 0;
    uint8_t minor = 0;
    uint8_t maintenance = 0;
    uint8_t build = 0;

    bool operator==(const VersionReport&) const = default;
};

} // namespace zarorv
