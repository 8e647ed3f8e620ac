#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstdint>

namespace zar::devsim {

// The byte that makes the 8-bit sum of `bytes` and itself zero.
inline std::uint8_t checksum_of(byte_view bytes)
{
    std::uint8_t sum = 0;
    for (auto b : bytes)
        sum = static_cast<std::uint8_t>(sum + b);
    return static_cast<std::uint8_t>(-sum);
}

} // namespace zar::devsim
