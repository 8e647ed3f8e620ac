#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The simulated bootloaders' own XTEA, kept apart from the library's so a fault in one is not
// mirrored in the other.
namespace zar::devsim {

using xtea_key = std::array<uint32_t, 4>;

// The bytes of one enciphered block.
inline constexpr std::size_t xtea_block_size = 8;

void xtea_encipher(std::array<uint32_t, 2>& block, const xtea_key& key);
void xtea_decipher(std::array<uint32_t, 2>& block, const xtea_key& key);
// Eight bytes in place, as two little-endian words.
void xtea_decipher_bytes(uint8_t* block, const xtea_key& key);

} // namespace zar::devsim
