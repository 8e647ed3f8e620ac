/*
 * Decodes a packed little-endian configuration record field by field at fixed offsets, so the
 * result does not depend on the host's byte order or struct padding.
 */
#include "core/wbms/wil_configuration.hpp"

#include <algorithm>

namespace zar::core {
namespace {

std::uint16_t wil_u16_at(std::span<const std::uint8_t> data, std::size_t at)
{
    // Low byte first: 0x34, 0x12 gives 0x1234.
    return static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
}

template <std::size_t N>
std::array<std::uint8_t, N> wil_bytes_at(std::span<const std::uint8_t> data, std::size_t at)
{
    std::array<std::uint8_t, N> out{};
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), N, out.begin());
    return out;
}

} // namespace

std::optional<adi_wil_configuration_1_x_t> read_wil_configuration(std::span<const std::uint8_t> data)
{
    // The helpers do no bounds checks and rely on this one; a longer span is accepted.
    if (data.size() < wil_configuration_size)
        return std::nullopt;
    adi_wil_configuration_1_x_t record;
    record.mac = wil_bytes_at<8>(data, 0);
    record.peer_mac = wil_bytes_at<8>(data, 8);
    record.sensor_buffer_count = wil_u16_at(data, 16);
    // The high half is widened before the shift, which would otherwise run in signed int. Bytes 78
    // 56 34 12 give 0x12345678.
    record.configuration_hash = wil_u16_at(data, 20) | static_cast<std::uint32_t>(wil_u16_at(data, 22)) << 16;
    record.dual_configuration = data[24] != 0;
    record.encryption_enabled = data[25] != 0;
    record.nonce = wil_bytes_at<13>(data, 26);
    for (std::size_t i = 0; i < record.software_version.size(); ++i)
        record.software_version[i] = wil_u16_at(data, 40 + 2 * i);
    return record;
}

} // namespace zar::core
