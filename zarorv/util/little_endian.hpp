/*
 * Builds a 32-bit value byte by byte, so p needs no alignment; 78 56 34 12 gives 0x12345678.
 */
#pragma once

#include <cstdint>

namespace zarorv {

inline std::uint32_t readLE32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

} // namespace zarorv
