#pragma once

#include "devsim/sfp/simulated_carrier.hpp"
#include "devsim/wire/byte_order.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace zar::devsim {

// The packets of the simulated HID socket, one SOCK_SEQPACKET packet each, the first byte its kind:
// 'L' lists, answered by one 'D' per device and then 'E'; 'O' + name opens, answered 'K' or 'N';
// then 'W' + 64 writes an output report, 'G' + 64 gets a feature report ('F' + 64 or 'X'), 'S' + 64
// sets one ('A' or 'X'); 'I' + 64 carries each input report to the host.
namespace hid_sim {

inline constexpr std::size_t serial_size = 16;
inline constexpr std::size_t name_size = 32;
inline constexpr std::size_t device_packet_size = 1 + 2 + 2 + serial_size + name_size;
inline constexpr std::size_t report_packet_size = 1 + hid_report_size;

struct listed_device {
    std::uint16_t vid = 0;
    std::uint16_t pid = 0;
    std::string serial;
    std::string name;
};

byte_vector device_packet(const listed_device& device);
byte_vector report_packet(char kind, byte_view report);
byte_vector bare_packet(char kind);

// The report of a 'W', 'G', 'S' or 'I' packet; nothing when the packet is not of `kind` or its size
// is wrong.
std::optional<hid_report> report_of(byte_view packet, char kind);

} // namespace hid_sim
} // namespace zar::devsim
