#pragma once

#include <cstdint>

namespace zar::core {

// Bits of a pack are counted from the least significant bit of its first byte; a run that does not
// fit into the rest of a byte goes on in the low bits of the next one. `bit` (0 to 7) and `byte`
// form the cursor and are moved past the run. `width` is 0 to 64.

// The next `width` bits at the cursor, the first bit read being bit 0 of the result.
std::uint64_t read_bits(const std::uint8_t* data, std::uint8_t& bit, std::uint64_t& byte, std::uint8_t width);

// Stores the low `width` bits of `value` at the cursor; every other bit of the touched bytes stays.
void write_bits(std::uint8_t* data, std::uint8_t& bit, std::uint64_t& byte, std::uint8_t width, std::uint64_t value);

} // namespace zar::core
