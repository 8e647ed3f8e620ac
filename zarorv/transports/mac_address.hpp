#pragma once

#include <array>
#include <cstdint>

namespace zarorv {

using MacAddress = std::array<uint8_t, 6>;

inline constexpr MacAddress broadcastMac{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The first three bytes of every MAC address of the maker's devices, chosen at configure time.
inline constexpr std::array<uint8_t, 3> makerMacPrefix{ZAR_MAC_PREFIX_BYTES};

// The maker's prefix followed by the three given bytes.
constexpr MacAddress makerMac(uint8_t byte3, uint8_t byte4, uint8_t byte5)
{
    return {makerMacPrefix[0], makerMacPrefix[1], makerMacPrefix[2], byte3, byte4, byte5};
}

} // namespace zarorv
