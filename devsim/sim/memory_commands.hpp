#pragma once

#include "devsim/sim/device_state.hpp"
#include "devsim/wire/byte_order.hpp"
#include "devsim/wire/host_command.hpp"

#include <cstdint>
#include <optional>

// The device's answers to the host's storage requests, whole packets ready to send. A malformed
// request stays unanswered.
namespace zar::devsim {

inline constexpr std::uint16_t flash_read_network = 21;
inline constexpr std::uint16_t sd_read_network = 23;
inline constexpr std::uint16_t memory_write_done_network = 25;

// 0x40 (memory type, u32 sector, u32 256): one sector, on network 21 behind a u16 sector number for
// the flash memory, on network 23 behind a u32 one for the SD card.
std::optional<byte_vector> memory_read_reply(const host_command& command, const device_state& state);

// 0x41 (memory type, u32 sector, u16 256, 512 bytes): writes the sector; a byte on network 25.
std::optional<byte_vector> memory_write_reply(const host_command& command, device_state& state);

// 0xEA (0, u32 sector, u32 count of 16-bit words): erases that much flash to 0xFF; a byte on
// network 25.
std::optional<byte_vector> erase_reply(const host_command& command, device_state& state);

// Extended command 0x15 (u64 sector, u32 sector count, at most 512): the SD card's bytes in order, in
// packets on network 10.
std::optional<byte_vector> extended_read_reply(byte_view data, const device_state& state);

// The raw read's bytes after 0x51 (u32 sector, u16 byte count, a multiple of 512): one packet on
// network 23 per sector, as for 0x40.
std::optional<byte_vector> raw_sd_read_reply(byte_view request, const device_state& state);

} // namespace zar::devsim
