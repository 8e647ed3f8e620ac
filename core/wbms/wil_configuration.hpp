#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace zar::core {

// A WIL manager's configuration record, as the configuration query returns it: 48 bytes,
// little-endian. The members sit at the record's offsets; the gaps at 18 and 39 are not read.
struct adi_wil_configuration_1_x_t {
    std::array<std::uint8_t, 8> mac{};
    std::array<std::uint8_t, 8> peer_mac{};
    std::uint16_t sensor_buffer_count = 0;
    std::uint32_t configuration_hash = 0;
    bool dual_configuration = false;
    bool encryption_enabled = false;
    std::array<std::uint8_t, 13> nonce{};
    std::array<std::uint16_t, 4> software_version{};

    bool operator==(const adi_wil_configuration_1_x_t&) const = default;
};

inline constexpr std::size_t wil_configuration_size = 48;

// The record of the first 48 bytes of `data`; nothing when it holds fewer.
std::optional<adi_wil_configuration_1_x_t> read_wil_configuration(std::span<const std::uint8_t> data);

} // namespace zar::core
