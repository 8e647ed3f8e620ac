#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstddef>
#include <cstdint>

// The packets a device sends, sync byte included. Each throws std::invalid_argument for a payload
// or network its form cannot carry.
namespace zar::devsim {

// The network whose large payloads travel in the extended form.
inline constexpr std::uint16_t disk_data_network = 10;
// The network on which the device answers extended commands.
inline constexpr std::uint16_t extended_command_network = 240;

inline constexpr std::size_t short_payload_max = 15;
inline constexpr std::size_t long_payload_max = 0xFFFF - 6;
inline constexpr std::size_t extended_payload_max = 0xFFFF;

// Header byte (length << 4 | network), payload of 1 to 15 bytes, checksum over the payload only.
// Network 10 with 10 bytes would read as the extended form's second sync byte and is refused.
byte_vector short_packet(std::uint16_t net_id, byte_view payload);

// Header byte 0, u16 length (payload + 6), u16 network id, payload.
byte_vector long_packet(std::uint16_t net_id, byte_view payload);

// AA AA AA 55 55, u16 length, payload, and a pad byte after a payload of even length; network 10.
byte_vector extended_packet(byte_view payload);

// The form a device picks: the short form where it fits, else the extended form on network 10 (a
// host drops one byte after an even-length packet there) and the long form elsewhere.
byte_vector device_packet(std::uint16_t net_id, byte_view payload);

} // namespace zar::devsim
