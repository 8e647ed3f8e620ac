#pragma once

#include <chrono>

namespace zarorv::test {

// Only a hang reaches this bound.
inline constexpr std::chrono::seconds hangBound{30};

} // namespace zarorv::test
