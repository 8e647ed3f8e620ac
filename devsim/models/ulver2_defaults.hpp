#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstddef>

namespace zar::devsim {

inline constexpr std::size_t ulver2_settings_size = 422;

// The factory block of a Tesk-Ulver 2: both automotive Ethernet ports in Auto mode at 100 Mbit/s,
// both CAN channels at 500 kbit/s with a 2 Mbit/s data rate, LIN at 19200 bit/s, K-line at 10400
// bit/s (parity none, no tester resistor), Ethernet 01 serving TCP/IP, every
// network enabled and the temperature reported once a second.
byte_vector ulver2_default_settings();

} // namespace zar::devsim
