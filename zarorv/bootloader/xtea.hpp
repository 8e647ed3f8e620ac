#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zarorv::Bootloader {

using XteaKey = std::array<uint32_t, 4>;

inline constexpr std::size_t xteaBlockSize = 8;

// One 64-bit block enciphered in place, 32 cycles: `block` holds the first and second word.
void xteaEncipher(std::array<uint32_t, 2>& block, const XteaKey& key);

// Eight bytes enciphered in place, read and written back as two little-endian words.
void xteaEncipher(uint8_t* block, const XteaKey& key);

} // namespace zarorv::Bootloader
