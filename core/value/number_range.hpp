#pragma once

#include "core/value/value.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace zar::core {

// The whole numbers from `min` to `max` that a field holds. Every field holds 0 or a number above
// it, so `max` is never negative, and a signed minimum needs no wider type.
struct number_range {
    std::int64_t min = 0;
    std::uint64_t max = 0;

    // The numbers both ranges hold.
    number_range within(const number_range& other) const;

    bool operator==(const number_range&) const = default;
};

// The range of an integer type: 0 to 255 for an 8-bit unsigned field, -32768 to 32767 for a
// 16-bit signed one.
template <class T>
constexpr number_range range_of()
{
    return {static_cast<std::int64_t>(std::numeric_limits<T>::lowest()),
            static_cast<std::uint64_t>(std::numeric_limits<T>::max())};
}

// The range of an unsigned field of `bits` bits.
number_range range_of_bits(unsigned bits);

// A number as the file gave it: an integer in decimal, a real in its shortest exact form ("-1e+30",
// "inf"); nothing for what is no number.
std::optional<std::string> number_text(const value& v);

// Why a field of `range` cannot hold the number `v` once a real is cut toward zero, such as
// "300 is outside 0 to 255"; nothing when it can, or when `v` is no number.
std::optional<std::string> outside_range(const value& v, const number_range& range);

} // namespace zar::core
