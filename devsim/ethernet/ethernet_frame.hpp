#pragma once

#include "devsim/wire/byte_order.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zar::devsim {

using mac_address = std::array<std::uint8_t, 6>;

inline constexpr mac_address broadcast_mac{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// The first three bytes of every MAC address of the maker's devices, chosen at configure time.
inline constexpr std::array<std::uint8_t, 3> maker_mac_prefix{ZAR_MAC_PREFIX_BYTES};

inline constexpr std::uint16_t host_ethertype = 0xCAB1;
inline constexpr std::uint16_t device_ethertype = 0xCAB2;
inline constexpr std::size_t frame_header_size = 24;
inline constexpr std::size_t frame_payload_max = 1490;
// Ethernet hardware pads shorter frames to this length (without the frame check sequence).
inline constexpr std::size_t ethernet_min_frame = 60;

// One frame of the device protocol, as the device side reads and writes it.
struct ethernet_frame {
    mac_address destination{};
    mac_address source{};
    std::uint16_t sequence = 0;
    bool first = true;
    bool last = true;
    byte_vector payload;

    bool operator==(const ethernet_frame&) const = default;
};

// A frame the host sent: nothing for a runt, another ethertype or a wrong marker. The payload ends
// where the size field says, so padding is left out.
std::optional<ethernet_frame> parse_host_frame(byte_view bytes);

// The bytes of a frame the device sends, padded to the Ethernet minimum as its hardware does.
byte_vector device_frame_bytes(const ethernet_frame& frame);

} // namespace zar::devsim
