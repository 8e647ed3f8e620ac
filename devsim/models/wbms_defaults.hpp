#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstddef>

namespace zar::devsim {

inline constexpr std::size_t wbms_settings_size = 156;

// The settings block a factory-fresh Tesk-wBMS gateway holds: both CAN channels at 500 kbit/s with a
// 2 Mbit/s data rate, DW CAN 01, DW CAN 02 and Ethernet 01 enabled, an address on the Ethernet port,
// manager 1 on SPI port A and the first gateway on DW CAN 01 with CAN FD.
byte_vector wbms_default_settings();

} // namespace zar::devsim
