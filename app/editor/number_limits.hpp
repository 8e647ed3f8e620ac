#pragma once

#include "core/value/value.hpp"
#include "core/value/value_conversions.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace zar::zel {

// Whether a number lies within a field's limits. The number fields' validators and the check of an
// imported file's values both ask here, so a file cannot bring what a field would not take.
template <typename T>
constexpr bool within_limits(T number, T min, T max)
{
    return number >= min && number <= max;
}

// Why a number field of T with these limits would not take the stored `v`, or nothing when it
// would or when `v` is no number (the kind is checked elsewhere).
template <typename T>
std::optional<std::string> number_refusal(const core::value& v, T min, T max)
{
    const auto outside = [min, max](const std::string& shown) {
        return shown + " is outside " + std::to_string(min) + " to " + std::to_string(max);
    };
    if constexpr (std::is_floating_point_v<T>) {
        if (!(v.is_integer() || v.is_unsigned() || v.is_f64()))
            return std::nullopt;
        const double number = core::to_double(v);
        if (within_limits<double>(number, min, max))
            return std::nullopt;
        return outside(std::to_string(number));
    } else if constexpr (std::is_unsigned_v<T>) {
        if (!core::is_uint64_convertible(v))
            return std::nullopt;
        const std::uint64_t number = core::to_uint64(v);
        if (within_limits<std::uint64_t>(number, min, max))
            return std::nullopt;
        return outside(std::to_string(number));
    } else {
        if (!(v.is_integer() || v.is_unsigned()))
            return std::nullopt;
        if (v.is_unsigned() && v.get_unsigned() > static_cast<std::uint64_t>(max))
            return outside(std::to_string(v.get_unsigned()));
        const std::int64_t number = core::to_int64(v);
        if (within_limits<std::int64_t>(number, min, max))
            return std::nullopt;
        return outside(std::to_string(number));
    }
}

} // namespace zar::zel
