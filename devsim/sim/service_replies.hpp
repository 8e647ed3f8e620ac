#pragma once

#include "devsim/sim/device_profile.hpp"
#include "devsim/sim/device_state.hpp"
#include "devsim/wire/byte_order.hpp"

#include <cstdint>
#include <optional>
#include <vector>

// The device's answers to the host's service requests, whole packets ready to send. A malformed
// request stays unanswered.
namespace zar::devsim {

inline constexpr std::uint16_t extended_data_network = 242;
// The kind of a record that carries a chunk of one of the device's files.
inline constexpr std::uint32_t file_chunk_kind = 14;

// 0xB7: B7, a reserved byte, day, month, u16 year, board major and minor, a reserved byte,
// bootloader major and minor; on MAIN51.
byte_vector hardware_reply(const hardware_info& info);

// Extended command 0x40: u16 count, then per network its index, a reserved byte and the address.
byte_vector mac_addresses_reply(const std::vector<mac_entry>& entries);

// Extended command 0x3C with its 20-byte record (operation, port, two zero bytes, 16-byte key):
// operation, port, status 0, a zero byte and the key.
std::optional<byte_vector> spi_key_reply(byte_view record);

// 0xF2 with a 2064-byte file chunk record (u32 kind 14, u32 file index, u32 offset, u32 length of
// at most 2048, 2048 bytes): the chunk goes into the file; its 16 header bytes come back on
// network 242.
std::optional<byte_vector> file_chunk_reply(byte_view record, device_state& state);

// Extended command 0x35 asking to clear every live-data subscription (version 1, command 4): the
// acknowledgement, version 1, command 0, handle 0, the command acknowledged and the profile's status.
std::optional<byte_vector> live_data_reply(byte_view request, const device_profile& profile);

} // namespace zar::devsim
