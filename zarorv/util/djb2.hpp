#pragma once

#include <cstdint>
#include <string_view>

namespace zarorv {

// Bernstein's DJB2 hash, modulo 2^32. Every byte of the text counts and is taken as a signed
// value, as the tools that name firmware entries compute it.
constexpr std::uint32_t djb2(std::string_view text)
{
    std::uint32_t hash = 5381;
    for (char c : text)
        hash = hash * 33U + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    return hash;
}

} // namespace zarorv
