#pragma once

#include "tests/support/core/settings/value_builders.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Edits of raw blocks that layout tests compare byte ranges with.
namespace zar::test_support {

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
