#pragma once

#include "devsim/sim/device_profile.hpp"
#include "devsim/wire/byte_order.hpp"

#include <cstdint>

// Payloads of the device's status reports, each sent on a network of its own.
namespace zar::devsim {

inline constexpr std::uint16_t reset_status_network = 54;
inline constexpr std::uint16_t read_settings_network = 60;
inline constexpr std::uint16_t logical_disk_info_network = 187;

// The answer to 0xBC: two scaled supply values, a flag word, reserved bytes and two status values,
// all 0 on a simulated device; 26 bytes.
byte_vector reset_status_reply();

// The answer to 0xBB: u16 connected, then three u32 values.
byte_vector logical_disk_reply(const logical_disk& disk);

// The answer to 0xC7: response code, seven reserved bytes, u16 length of the settings reply, then
// the settings reply: u16 structure version 5, four bytes hosts do not read, the raw block.
byte_vector settings_reply(const device_profile& profile);

} // namespace zar::devsim
