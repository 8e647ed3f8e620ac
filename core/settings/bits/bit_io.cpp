/*
 * Moves runs of up to 64 bits between a number and packed bytes, one byte's share at a time. Both
 * directions split the run alike and advance the caller's cursor, so consecutive calls continue
 * where the last one ended.
 */
#include "core/settings/bits/bit_io.hpp"

#include <algorithm>

namespace zar::core {
namespace {

// How many of the `left` bits still to go lie in the current byte.
unsigned bits_in_this_byte(unsigned left, std::uint8_t bit)
{
    return std::min(left, 8u - bit);
}

std::uint8_t low_mask(unsigned n)
{
    // `n` is 1 to 8 here; the shift is done in unsigned int, so 8 gives 255.
    return static_cast<std::uint8_t>((1u << n) - 1u);
}

void advance(std::uint8_t& bit, std::uint64_t& byte, unsigned n)
{
    const unsigned position = bit + n;
    byte += position / 8;
    bit = static_cast<std::uint8_t>(position % 8);
}

} // namespace

std::uint64_t read_bits(const std::uint8_t* data, std::uint8_t& bit, std::uint64_t& byte, std::uint8_t width)
{
    std::uint64_t result = 0;
    // `done` stays below `width` inside the loop, so no shift reaches 64.
    for (unsigned done = 0; done < width;) {
        // Ten bits from bit 6 take 2 bits here, then 8 from the next byte, placed at bit 2 of the
        // result.
        const unsigned n = bits_in_this_byte(width - done, bit);
        const std::uint64_t part = (data[byte] >> bit) & low_mask(n);
        result |= part << done;
        done += n;
        advance(bit, byte, n);
    }
    return result;
}

void write_bits(std::uint8_t* data, std::uint8_t& bit, std::uint64_t& byte, std::uint8_t width, std::uint64_t value)
{
    for (unsigned done = 0; done < width;) {
        const unsigned n = bits_in_this_byte(width - done, bit);
        // Writing 5 in three bits at bit 6 puts 01 under mask 0xC0, then 1 under mask 0x01 in the
        // next byte.
        const auto mask = static_cast<std::uint8_t>(low_mask(n) << bit);
        const auto part = static_cast<std::uint8_t>(((value >> done) & low_mask(n)) << bit);
        data[byte] = static_cast<std::uint8_t>((data[byte] & ~mask) | part);
        done += n;
        advance(bit, byte, n);
    }
}

} // namespace zar::core
