#pragma once

#include "devsim/sim/device_state.hpp"
#include "devsim/wire/byte_order.hpp"
#include "devsim/wire/host_command.hpp"

#include <cstdint>

// The device's real-time clock, which keeps UTC. Its fields, one byte each: unused, seconds,
// minutes, hours, day of the week (1 Sunday), day of the month, month (1-12), year less 2000.
namespace zar::devsim {

inline constexpr std::uint16_t clock_network = 40;

// 0x49: the clock's eight fields, on network 40.
byte_vector clock_reply(const device_state& state);

// 0x50 with the eight fields: sets the clock; the MAIN51 answer 0x50, then 1 when the fields make a
// time the clock can hold, else 0 (the clock unchanged).
byte_vector set_clock_reply(const host_command& command, device_state& state);

} // namespace zar::devsim
