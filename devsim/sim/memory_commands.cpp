/*
 * Serves storage reads, writes and erases from the flash and SD memories in the device state. Each
 * handler checks the exact request size and its fields before it touches memory, and returns an
 * empty optional when they do not fit. Sector numbers are widened to 64 bits before they are
 * turned into byte offsets. Single-sector and raw reads share one packet builder, and writes and
 * erases share one acknowledgement.
 */
#include "devsim/sim/memory_commands.hpp"

#include "devsim/wire/device_packet.hpp"

#include <algorithm>

namespace zar::devsim {
namespace {

constexpr std::size_t read_arguments = 9;
constexpr std::size_t write_head = 7;
constexpr std::uint32_t words_per_sector = 256;
// A simulated flash erases at most this much at once.
constexpr std::uint64_t erase_limit = 16 << 20;
constexpr std::size_t extended_read_arguments = 12;
constexpr std::uint32_t extended_read_limit = 512;
constexpr std::size_t extended_piece = 16 * 1024;
constexpr std::size_t raw_read_arguments = 6;
// 127 sectors of 512 bytes, the largest multiple of 512 that the u16 byte count can hold.
constexpr std::uint16_t raw_read_limit = 0xFE00;

// Type bytes above the value of sd are refused, so an enumerator added after it stays unreachable
// until this bound moves.
std::optional<memory_kind> kind_of(std::uint8_t type)
{
    if (type > static_cast<std::uint8_t>(memory_kind::sd))
        return std::nullopt;
    return static_cast<memory_kind>(type);
}

// The memory kind decides both the width of the sector number and the network, so the two choices
// must stay in step for the host to parse the packet.
byte_vector sector_packet(memory_kind kind, std::uint64_t sector, const storage& memory)
{
    byte_vector payload;
    if (kind == memory_kind::flash)
        put_u16(payload, static_cast<std::uint16_t>(sector));
    else
        put_u32(payload, static_cast<std::uint32_t>(sector));
    const auto bytes = memory.read(sector * sector_size, sector_size);
    payload.insert(payload.end(), bytes.begin(), bytes.end());
    return device_packet(kind == memory_kind::flash ? flash_read_network : sd_read_network, payload);
}

byte_vector write_done()
{
    return device_packet(memory_write_done_network, byte_vector{0x01});
}

} // namespace

std::optional<byte_vector> memory_read_reply(const host_command& command, const device_state& state)
{
    const auto& args = command.arguments;
    // The count here is a u32 at offset 5: 1 + 4 + 4 makes the 9 bytes. It counts 16-bit words, so
    // 256 of them are one sector.
    if (args.size() != read_arguments || get_u32(args, 5) != words_per_sector)
        return std::nullopt;
    const auto kind = kind_of(args[0]);
    if (!kind)
        return std::nullopt;
    return sector_packet(*kind, get_u32(args, 1), state.memory(*kind));
}

std::optional<byte_vector> memory_write_reply(const host_command& command, device_state& state)
{
    const auto& args = command.arguments;
    // Unlike the read, the write has a u16 count, so its data starts at 1 + 4 + 2 = 7 and the
    // whole is 519 bytes.
    if (args.size() != write_head + sector_size || get_u16(args, 5) != words_per_sector)
        return std::nullopt;
    const auto kind = kind_of(args[0]);
    if (!kind)
        return std::nullopt;
    const std::uint64_t sector = get_u32(args, 1);
    state.memory(*kind).write(sector * sector_size, byte_view(args).subspan(write_head));
    return write_done();
}

std::optional<byte_vector> erase_reply(const host_command& command, device_state& state)
{
    const auto& args = command.arguments;
    if (args.size() != read_arguments || args[0] != 0)
        return std::nullopt;
    // Widened before doubling: in 32 bits a count of 0x80000000 would wrap to 0 and pass the
    // limit. The largest accepted count is 8388608 words, which is 16 MiB.
    const std::uint64_t bytes = std::uint64_t{get_u32(args, 5)} * 2;
    if (bytes > erase_limit)
        return std::nullopt;
    state.flash.fill(std::uint64_t{get_u32(args, 1)} * sector_size, bytes, 0xFF);
    return write_done();
}

std::optional<byte_vector> extended_read_reply(byte_view data, const device_state& state)
{
    if (data.size() != extended_read_arguments)
        return std::nullopt;
    const std::uint64_t sector = get_u64(data, 0);
    const std::uint32_t count = get_u32(data, 8);
    // At 512 sectors the whole read is 256 KiB, held in memory at once. A count of zero is
    // refused, not answered with an empty stream.
    if (count == 0 || count > extended_read_limit)
        return std::nullopt;
    const auto bytes = state.sd.read(sector * sector_size, std::size_t{count} * sector_size);
    byte_vector out;
    // Pieces carry no sector number, so their order is all that places them. 33 sectors, 16896
    // bytes, go out as 16384 and then 512.
    for (std::size_t at = 0; at < bytes.size(); at += extended_piece) {
        const auto piece = byte_view(bytes).subspan(at, std::min(extended_piece, bytes.size() - at));
        const auto packet = device_packet(disk_data_network, piece);
        out.insert(out.end(), packet.begin(), packet.end());
    }
    return out;
}

std::optional<byte_vector> raw_sd_read_reply(byte_view request, const device_state& state)
{
    if (request.size() != raw_read_arguments)
        return std::nullopt;
    const std::uint64_t sector = get_u32(request, 0);
    const std::uint16_t bytes = get_u16(request, 4);
    if (bytes == 0 || bytes % sector_size != 0 || bytes > raw_read_limit)
        return std::nullopt;
    byte_vector out;
    // A request for 1024 bytes at sector 7 gives two packets, numbered 7 and 8.
    for (std::uint64_t i = 0; i < bytes / sector_size; ++i) {
        const auto packet = sector_packet(memory_kind::sd, sector + i, state.sd);
        out.insert(out.end(), packet.begin(), packet.end());
    }
    return out;
}

} // namespace zar::devsim
