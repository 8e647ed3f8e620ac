#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstddef>

// The factory blocks of the Brelo 4 CAN adapters: CAN at 500 kbit/s with a 2 Mbit/s data rate ready
// for CAN FD, LIN at 19200 bit/s, K-line at 10400 bit/s, DW CAN 01 enabled, no network terminated,
// and an address on the Ethernet port of the models that have one.
namespace zar::devsim {

inline constexpr std::size_t brelo4_2_settings_size = 148;
inline constexpr std::size_t brelo4_4_settings_size = 342;
inline constexpr std::size_t brelo4_industrial_settings_size = 228;

// The Brelo 4-1 and 4-2, which share one layout.
byte_vector brelo4_2_default_settings();
// The Brelo 4-4: four CAN channels. Its LIN and K-line records go unused but hold valid settings;
// its Ethernet records stay zero.
byte_vector brelo4_4_default_settings();
// The Brelo 4-2EL: the 4-4's layout with two CAN channels, LIN, K-line and an Ethernet port.
byte_vector brelo4_2el_default_settings();
byte_vector brelo4_industrial_default_settings();

} // namespace zar::devsim
