/*
 * Builds whole reply packets for the host's service requests: the hardware and address reports
 * come straight from profile data, while the SPI key, file and live-data replies first check the
 * host's bytes. A request that fails its check gives an empty optional and leaves the device state
 * as it was. Only the file chunk handler changes state, storing the bytes before it echoes the
 * header.
 */
#include "devsim/sim/service_replies.hpp"

#include "devsim/sim/replies.hpp"
#include "devsim/wire/device_packet.hpp"
#include "devsim/wire/host_packet.hpp"

#include <algorithm>

namespace zar::devsim {
namespace {

constexpr std::uint16_t mac_addresses_id = 0x40;
constexpr std::uint16_t spi_key_id = 0x3C;
constexpr std::uint16_t live_data_id = 0x35;
constexpr std::size_t spi_key_record_size = 20;
constexpr std::size_t file_header_size = 16;
constexpr std::size_t file_chunk_room = 2048;
// A simulated device keeps files up to this size.
constexpr std::uint64_t file_limit = 16 << 20;
constexpr std::uint32_t live_data_version = 1;
constexpr std::uint32_t live_data_clear_all = 4;

} // namespace

byte_vector hardware_reply(const hardware_info& info)
{
    byte_vector out{0xB7, 0, info.day, info.month};
    put_u16(out, info.year);
    out.insert(out.end(), {info.board.major, info.board.minor, 0, info.bootloader.major, info.bootloader.minor});
    return device_packet(command_network, out);
}

byte_vector mac_addresses_reply(const std::vector<mac_entry>& entries)
{
    byte_vector body;
    put_u16(body, static_cast<std::uint16_t>(entries.size()));
    for (const auto& entry : entries) {
        body.insert(body.end(), {entry.network_index, 0});
        body.insert(body.end(), entry.address.begin(), entry.address.end());
    }
    return long_packet(extended_command_network, extended_reply(mac_addresses_id, body));
}

std::optional<byte_vector> spi_key_reply(byte_view record)
{
    if (record.size() != spi_key_record_size)
        return std::nullopt;
    // Bytes 2 and 3 of the record are not looked at; zeros go out in their place, so the body is
    // again 20 bytes long.
    byte_vector body{record[0], record[1], 0, 0};
    body.insert(body.end(), record.begin() + 4, record.end());
    return long_packet(extended_command_network, extended_reply(spi_key_id, body));
}

std::optional<byte_vector> file_chunk_reply(byte_view record, device_state& state)
{
    if (record.size() != file_header_size + file_chunk_room || get_u32(record, 0) != file_chunk_kind)
        return std::nullopt;
    const std::uint64_t offset = get_u32(record, 8);
    const std::uint32_t length = get_u32(record, 12);
    // The 64-bit offset keeps the sum from wrapping. A full 2048-byte chunk at 16775168 ends
    // exactly at 16777216 and still fits; one byte further is refused.
    if (length > file_chunk_room || offset + length > file_limit)
        return std::nullopt;
    auto& file = state.files[static_cast<std::uint16_t>(get_u32(record, 4))];
    // The file only grows, so rewriting an early chunk keeps the tail. 100 bytes at offset 4096
    // make a shorter file 4196 bytes long.
    file.resize(std::max<std::size_t>(file.size(), offset + length));
    std::copy_n(record.begin() + file_header_size, length, file.begin() + static_cast<std::ptrdiff_t>(offset));
    return long_packet(extended_data_network, record.first(file_header_size));
}

std::optional<byte_vector> live_data_reply(byte_view request, const device_profile& profile)
{
    // Twelve bytes must be there, although only the first two words are compared.
    if (request.size() < 12 || get_u32(request, 0) != live_data_version || get_u32(request, 4) != live_data_clear_all)
        return std::nullopt;
    byte_vector body;
    put_u32(body, live_data_version);
    put_u32(body, 0);
    put_u32(body, 0);
    put_u32(body, live_data_clear_all);
    put_u32(body, profile.live_data_status);
    return long_packet(extended_command_network, extended_reply(live_data_id, body));
}

} // namespace zar::devsim
