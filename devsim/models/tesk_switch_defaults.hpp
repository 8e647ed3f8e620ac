#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstddef>

namespace zar::devsim {

inline constexpr std::size_t norrel_settings_size = 400;
inline constexpr std::size_t hadrel_settings_size = 348;

// The factory blocks of the Tesk-Norrel, NorrelXL and Hadrel, which share their first 288 bytes:
// both CAN channels at 500 kbit/s with a 2 Mbit/s data rate, LIN at 19200 bit/s, K-line at 10400
// bit/s, DW CAN 01, 02, LIN 01 and Ethernet 01 enabled. The Norrels' switch ports are enabled in
// Auto mode at 1000 Mbit/s (the fast ports auto-negotiate) and their Ethernet port serves TCP/IP;
// so does the Hadrel's second Ethernet port, at 100 Mbit/s.
byte_vector norrel_default_settings();
byte_vector norrel_xl_default_settings();
byte_vector hadrel_default_settings();

} // namespace zar::devsim
