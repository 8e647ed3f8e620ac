#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstddef>

namespace zar::devsim {

inline constexpr std::size_t marlo_settings_size = 64;

// The settings block a factory-fresh Marlo holds: the switch on DW CAN at 500 kbit/s with DW CAN 01
// enabled, its LSFT CAN record at 125 kbit/s, its SW CAN record at 33.3 kbit/s, sleep mode disabled.
byte_vector marlo_default_settings();

} // namespace zar::devsim
