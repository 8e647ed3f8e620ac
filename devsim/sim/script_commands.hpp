#pragma once

#include "devsim/sim/device_state.hpp"
#include "devsim/wire/byte_order.hpp"

#include <cstdint>

// The device's script engine.
namespace zar::devsim {

inline constexpr std::uint16_t script_status_network = 224;
// The script's largest size in KiB, as the status reports it.
inline constexpr std::uint16_t script_max_size_kb = 64;

// 0x43 (start) and 0x42 (stop): the script runs or not; the command byte on the device's own
// network 0.
byte_vector script_run_reply(std::uint8_t command, device_state& state);

// 0xE0: 66 bytes on network 224: status word (bit 2 running), the engine's version at 46, the error
// count at 59 (0) and the largest size in KiB at 62.
byte_vector script_status_reply(std::uint16_t engine_version, const device_state& state);

} // namespace zar::devsim
