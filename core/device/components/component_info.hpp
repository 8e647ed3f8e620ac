#pragma once

#include "core/firmware/fw_version.hpp"
#include "core/value/value.hpp"

#include <map>
#include <string>

namespace zar::core {

// One firmware component of a device with its version.
struct component_info {
    std::string name;
    // The firmware image id of the chip; empty when the model's chip list lacks it.
    std::string id;
    fw_version version;
    std::map<std::string, value> properties;

    // The running version as pages show it: major.minor, then .patch and .build each only when not 0.
    static std::string version_string(const component_info& info);
};

} // namespace zar::core
