#pragma once

#include "zarorv/device/device_type.hpp"

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

namespace zarorv::Bootloader::test {

// The product the bootloader tests give their devices, keys and images.
inline constexpr uint8_t product = 36;

// A device type other than TOVEN 2, whose SALK frames have the other length parity.
inline constexpr uint32_t otherType = DeviceType::Brelo4_2EL;

inline constexpr uint8_t enterBootloader = 0xA0;
inline constexpr uint8_t challengeCommand = 0xA2;

// `size` bytes counting up from `seed`: sector contents the tests can tell apart.
inline std::vector<uint8_t> pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), seed);
    return bytes;
}

} // namespace zarorv::Bootloader::test
