#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstddef>

namespace zar::devsim {

inline constexpr std::size_t kelder2_settings_size = 742;
inline constexpr std::size_t kelder3_settings_size = 918;
inline constexpr std::size_t a2b_settings_size = 416;

// The settings blocks the Tesk media converters hold when fresh: both DW CANs at 500 kbit/s with a
// 2 Mbit/s data rate, LIN at 19200 bit/s, K-line at 10400 bit/s, temperature reports every second
// and an address on Ethernet 01.

// The Tesk-Kelder 2: DW CAN 01, 02, Ethernet 01 and AE 01 enabled, AE 01 at 100 Mbit/s, the two
// 10BASE-T1S ports with PLCA on as nodes 1 and 2 of 8.
byte_vector kelder2_default_settings();

// The Tesk-Kelder 3: the same, with six 10BASE-T1S ports as nodes 1 to 6.
byte_vector kelder3_default_settings();

// The Tesk-A2B: DW CAN 01, 02, Ethernet 01 and both A2B interfaces enabled, the monitor and a
// subordinate node on TDM8 with 32-bit channels.
byte_vector a2b_default_settings();

} // namespace zar::devsim
