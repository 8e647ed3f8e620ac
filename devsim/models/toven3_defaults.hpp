#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstddef>

namespace zar::devsim {

inline constexpr std::size_t toven3_settings_size = 1722;
inline constexpr std::size_t salk2_settings_size = 918;

// The settings block a factory-fresh Orvix TOVEN 3 holds: every CAN at 500 kbit/s with a 2 Mbit/s
// data rate, LIN at 19200 bit/s, K-line at 10400 bit/s, DW CAN 01, 02, LIN 01 and Ethernet 01
// enabled with DW CAN on both selectable networks, an address on Ethernet 01, gPTP as a standard
// slave, the embedded Linux allowed to boot and configured over USB, and CMP off.
byte_vector toven3_default_settings();

// The Orvix SALK 2's: the TOVEN 3's first 668 bytes, then its CMP sections and Linux time source.
byte_vector salk2_default_settings();

} // namespace zar::devsim
