/*
 * Formats a firmware version for display; 3.1 with patch 0 and build 4 reads "3.1.4", as a zero
 * part is left out.
 */
#include "core/device/components/component_info.hpp"

namespace zar::core {

std::string component_info::version_string(const component_info& info)
{
    const fw_version& v = info.version;
    std::string text = std::to_string(v.major) + "." + std::to_string(v.minor);
    for (const std::uint8_t part : {v.patch, v.build}) {
        if (part != 0)
            text += "." + std::to_string(part);
    }
    return text;
}

} // namespace zar::core
