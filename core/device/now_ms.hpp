#pragma once

#include <cstdint>

namespace zar::core {

// The system clock as milliseconds since 1970-01-01 UTC (not a steady clock).
std::int64_t now_ms();

} // namespace zar::core
