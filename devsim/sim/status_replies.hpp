#pragma once

#include "devsim/sim/device_profile.hpp"
#include "devsim/wire/byte_order.hpp"
#include "devsim/wire/host_command.hpp"
#include "devsim/wire/host_packet.hpp"

#include <cstdint>
#include <optional>

// Payloads of the device's status reports, each sent on a network of its own.
namespace zar::devsim {

inline constexpr std::uint16_t reset_status_network = 54;
inline constexpr std::uint16_t read_settings_network = 60;
inline constexpr std::uint16_t logical_disk_info_network = 187;

// The answer to 0xBC: two scaled supply values, the status flag word `flags`, reserved bytes and two
// status values, all else 0 on a simulated device; 26 bytes.
byte_vector reset_status_reply(std::uint32_t flags = 0);

// Bit 1 of the status flag word: the device took the host's update state (device state 0x10 after
// 0x07 1) and drops it with device state 0x04 after 0x07 0.
inline constexpr std::uint32_t update_state_flag = 1u << 1;

// The device state the host sets (0xA7), which travels on network 0 as {00 06 state}; none for
// any other packet.
std::optional<std::uint8_t> device_state_of(const host_packet& packet);

// Whether 0x07 turned network communication on (its first argument byte), or `enabled` unchanged
// for any other command.
bool network_enabled_after(const host_command& command, bool enabled);

// Takes a device state into the status flag word.
void take_device_state(std::uint8_t state, bool network_enabled, std::uint32_t& flags);

// The answer to 0xBB: u16 connected, then three u32 values.
byte_vector logical_disk_reply(const logical_disk& disk);

// The answer to 0xC7: response code, seven reserved bytes, u16 length of the settings reply, then
// the settings reply: u16 structure version 5, four bytes hosts do not read, the raw block.
byte_vector settings_reply(const device_profile& profile);

} // namespace zar::devsim
