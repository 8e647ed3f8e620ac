#pragma once

#include "core/value/number_range.hpp"

#include <cstdint>

namespace zar::zel {

// Whether a number lies within a field's limits. The number fields' validators and the check of an
// imported file's values both ask here, so a file cannot bring what a field would not take.
template <typename T>
constexpr bool within_limits(T number, T min, T max)
{
    return number >= min && number <= max;
}

// The numbers a field of T with these limits takes, as the check of an imported file judges them.
template <typename T>
constexpr core::number_range limits_range(T min, T max)
{
    return {static_cast<std::int64_t>(min), static_cast<std::uint64_t>(max)};
}

} // namespace zar::zel
