#pragma once

#include "tests/support/core/settings/value_builders.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Edits of raw blocks that layout tests compare byte ranges with.
namespace zar::test_support {

// Eight set bytes, to put over any field and read back what its layout makes of them.
inline const bytes all_ones{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Bit `index` of a block, counted from the low bit of its first byte.
inline bool bit_at(const bytes& data, unsigned index)
{
    return (data[index / 8] >> (index % 8)) & 1u;
}

inline bytes complement(const bytes& block)
{
    bytes flipped(block.size());
    std::transform(block.begin(), block.end(), flipped.begin(), [](std::uint8_t b) { return std::uint8_t(~b); });
    return flipped;
}

inline bytes slice(const bytes& block, std::size_t begin, std::size_t end)
{
    return bytes(block.begin() + static_cast<std::ptrdiff_t>(begin), block.begin() + static_cast<std::ptrdiff_t>(end));
}

inline void put(bytes& block, std::size_t offset, const bytes& stored)
{
    std::copy(stored.begin(), stored.end(), block.begin() + static_cast<std::ptrdiff_t>(offset));
}

} // namespace zar::test_support
