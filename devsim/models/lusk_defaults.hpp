#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstddef>

namespace zar::devsim {

inline constexpr std::size_t lusk2_settings_size = 170;
inline constexpr std::size_t lusk3_settings_size = 68;
inline constexpr std::size_t lusk_t1s_settings_size = 160;

// The factory block of a Tesk-Lusk 2: its automotive Ethernet port in Auto mode at 100 Mbit/s,
// Ethernet 01 and AE 01 enabled.
byte_vector lusk2_default_settings();

// A Tesk-Lusk 3's: both records of its port at 10 Gbit/s, full duplex, auto-negotiated, with the
// master/slave role chosen automatically; Ethernet 01 and AE 01 enabled.
byte_vector lusk3_default_settings();

// A Tesk-Lusk T1S's: Ethernet 01 serving TCP/IP, the 10BASE-T1S port at 10 Mbit/s half duplex as
// PLCA node 1 of 8, both enabled, and the temperature reported once a second.
byte_vector lusk_t1s_default_settings();

} // namespace zar::devsim
