#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstddef>

namespace zar::devsim {

inline constexpr std::size_t sennet_settings_size = 776;
inline constexpr std::size_t sennet2_settings_size = 1210;
inline constexpr std::size_t morvane_settings_size = 1026;
inline constexpr std::size_t morvane2_settings_size = 2400;

// The settings blocks factory-fresh Tesk loggers hold: CAN at 500 kbit/s with a 2 Mbit/s data rate,
// LIN at 19200 bit/s, K-line at 10400 bit/s, DW CAN 01, DW CAN 02 and LIN 01 enabled, an address on
// Ethernet 01 (on the Sennet 2 its first 10G port, the 10G ports at 10 Gbit/s), the automotive-Ethernet
// ports on "Auto" and every report each second. The Morvanes hold a KM-A module in SFP Ethernet 01.
byte_vector sennet_default_settings();
byte_vector sennet2_default_settings();
byte_vector morvane_default_settings();
byte_vector morvane2_default_settings();

} // namespace zar::devsim
