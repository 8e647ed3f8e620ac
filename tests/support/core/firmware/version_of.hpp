#pragma once

#include "core/firmware/fw_version.hpp"

#include <cstdint>

namespace zar::test_support {

// A firmware version from its numbers; the parts left out are zero.
inline core::fw_version version_of(int major, int minor = 0, int patch = 0, int build = 0, bool beta = false)
{
    return core::fw_version{static_cast<std::uint8_t>(major), static_cast<std::uint8_t>(minor),
                            static_cast<std::uint8_t>(patch), static_cast<std::uint8_t>(build), beta};
}

} // namespace zar::test_support
