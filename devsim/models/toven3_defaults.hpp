#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstddef>

namespace zar::devsim {

inline constexpr std::size_t toven3_settings_size = 1722;
inline constexpr std::size_t salk2_settings_size = 918;
inline constexpr std::size_t tramel_settings_size = 632;
inline constexpr std::size_t toven3_flexray_settings_size = 1372;
inline constexpr std::size_t toven3_t1s_lin_settings_size = 1594;

// The settings block a factory-fresh Orvix TOVEN 3 holds: every CAN at 500 kbit/s with a 2 Mbit/s
// data rate, LIN at 19200 bit/s, K-line at 10400 bit/s, DW CAN 01, 02, LIN 01 and Ethernet 01
// enabled with DW CAN on both selectable networks, an address on Ethernet 01, gPTP as a standard
// slave, the embedded Linux allowed to boot and configured over USB, and CMP off.
byte_vector toven3_default_settings();

// The Orvix SALK 2's: the TOVEN 3's first 668 bytes, then its CMP sections and Linux time source.
byte_vector salk2_default_settings();

// The Orvix Tramel's: the TOVEN 3's values in a block of its own order, with one Ethernet port, the
// storage disks on, and no CMP or Linux time source.
byte_vector tramel_default_settings();

// The Orvix TOVEN3 FlexRay's: the TOVEN 3's first 668 bytes, DW CAN 09 to 15, Ethernet 03, LIN and
// K-line 03 and 04, FlexRay disabled with every channel unterminated, then CMP and the time source.
byte_vector toven3_flexray_default_settings();

// The Orvix TOVEN3 T1S/LIN's: the TOVEN 3's first 668 bytes, eight 10BASE-T1S ports with PLCA on as
// node 0 of 8, LIN 03 to 10, K-line 03 and 04, then CMP and the time source.
byte_vector toven3_t1s_lin_default_settings();

} // namespace zar::devsim
