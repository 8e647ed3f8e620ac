#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstddef>

namespace zar::devsim {

inline constexpr std::size_t toven2_settings_size = 936;

// The settings block a factory-fresh Orvix TOVEN 2 holds: CAN at 500 kbit/s with a 2 Mbit/s data
// rate ready for CAN FD, LIN at 19200 bit/s, K-line at 10400 bit/s, DW CAN 01, DW CAN 02 and LIN 01
// enabled, and an address on the Ethernet port.
byte_vector toven2_default_settings();

} // namespace zar::devsim
