#pragma once

#include <cstdint>
#include <limits>

// The numbers at the edges of the conversions, spelled once for every test of them.
namespace zar::test_support {

inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();
inline constexpr double inf = std::numeric_limits<double>::infinity();
inline constexpr std::uint64_t u64_max = std::numeric_limits<std::uint64_t>::max();

} // namespace zar::test_support
