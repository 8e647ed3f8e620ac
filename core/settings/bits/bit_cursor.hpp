#pragma once

#include "core/settings/bits/bit_io.hpp"

#include <cstdint>
#include <type_traits>

namespace zar::core {

// Walks the bytes of one bit pack: `data` is the pack's first byte, `bit` and `byte` the position,
// `total_bytes` what the pack occupies in its parent. Byte is `const std::uint8_t` for reading.
template <class Byte>
struct bit_cursor {
    Byte* data = nullptr;
    std::uint8_t bit = 0;
    std::uint64_t byte = 0;
    std::uint64_t total_bytes = 0;

    // Never below 0, even after a reserved run has stepped past the end.
    std::uint64_t bits_left() const
    {
        const std::uint64_t used = byte * 8 + bit;
        const std::uint64_t total = total_bytes * 8;
        return used < total ? total - used : 0;
    }

    bool fits(unsigned width) const { return bits_left() >= width; }

    void skip(unsigned width)
    {
        const std::uint64_t position = bit + std::uint64_t{width};
        byte += position / 8;
        bit = static_cast<std::uint8_t>(position % 8);
    }

    std::uint64_t read(std::uint8_t width) { return read_bits(data, bit, byte, width); }

    void write(std::uint8_t width, std::uint64_t value) requires(!std::is_const_v<Byte>)
    {
        write_bits(data, bit, byte, width, value);
    }
};

} // namespace zar::core
