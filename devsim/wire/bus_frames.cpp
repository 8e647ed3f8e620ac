/*
 * Packs CAN and Ethernet frames into the byte layout of receive records. Both kinds start with the
 * same 24-byte header from bus_record_header(), and the record functions then add what differs:
 * the id bits, flags, length and data.
 */
#include "devsim/wire/bus_frames.hpp"

#include <algorithm>
#include <array>

namespace zar::devsim {
namespace {

constexpr std::size_t record_header_size = 24;
constexpr std::size_t data_offset = 28;
constexpr std::size_t inline_size = 8;
constexpr std::uint64_t timestamp_bits = 0x0FFF'FFFF'FFFF'FFFF;
constexpr std::uint64_t fd_record = std::uint64_t{1} << 63;

byte_vector bus_record_header(std::uint16_t word0, std::uint16_t word1, std::uint16_t word2, std::uint16_t description,
                              std::uint64_t timestamp)
{
    byte_vector out;
    out.reserve(record_header_size);
    put_u16(out, word0);
    put_u16(out, word1);
    put_u16(out, word2);
    // Leaves bytes 6 to 13 zero; can_record() later copies up to 8 data bytes there.
    out.resize(14);
    put_u16(out, description);
    put_u64(out, timestamp);
    return out;
}

std::uint16_t flag(bool set, unsigned bit)
{
    return static_cast<std::uint16_t>(set ? 1u << bit : 0u);
}

} // namespace

std::size_t can_fd_bytes(std::uint8_t dlc)
{
    // Codes up to 8 are the length itself, and larger ones step up: 9 stands for 12 bytes, 13 for
    // 32. The mask keeps the index inside the table.
    static constexpr std::array<std::uint8_t, 16> bytes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 16, 20, 24, 32, 48, 64};
    return bytes[dlc & 0x0F];
}

byte_vector can_record(const can_bus_frame& frame)
{
    // An extended id keeps its top 11 bits where a standard id goes, then 12 and 6 more bits.
    const std::uint32_t top = frame.extended ? frame.id >> 18 : frame.id;
    std::uint16_t word0 = static_cast<std::uint16_t>((top & 0x7FF) << 2);
    std::uint16_t word1 = flag(frame.transmitted, 12);
    std::uint16_t word2 = frame.dlc & 0x0F;
    // For example, id 0x18DAF110 splits into 0x636, 0xBC4 and 0x10. The remote flag also moves,
    // from bit 1 of the first word to bit 9 of the third.
    if (frame.extended) {
        word0 |= 1;
        word1 |= static_cast<std::uint16_t>((frame.id >> 6) & 0xFFF);
        word2 |= static_cast<std::uint16_t>((frame.id & 0x3F) << 10) | flag(frame.remote, 9);
    } else if (frame.remote) {
        word0 |= 2;
    }
    word0 |= flag(frame.fd, 13) | flag(frame.fd && frame.bit_rate_switch, 14);
    // The time is cut to 60 bits first, so a larger value cannot set the top bit that marks a CAN
    // FD record.
    const std::uint64_t timestamp = (frame.timestamp & timestamp_bits) | (frame.fd ? fd_record : 0);
    auto out = bus_record_header(word0, word1, word2, frame.description, timestamp);

    // A remote frame carries no data, so bytes present in the frame are left out while its length
    // code stays.
    const byte_view data = frame.remote ? byte_view{} : byte_view{frame.data};
    const auto inline_data = data.first(std::min(data.size(), inline_size));
    std::copy(inline_data.begin(), inline_data.end(), out.begin() + 6);
    if (data.size() > inline_size) {
        // Four zero bytes separate the header from the remaining data, so a 64-byte frame makes a
        // record of 28 + 56 = 84 bytes.
        out.resize(data_offset);
        put_bytes(out, data.subspan(inline_size));
    }
    return out;
}

byte_vector ethernet_record(const ethernet_bus_frame& frame)
{
    const bool fcs = frame.fcs.has_value();
    auto out = bus_record_header(flag(fcs, 0), flag(frame.transmitted, 12), 0, frame.description,
                                 frame.timestamp & timestamp_bits);
    out.resize(data_offset - 2);
    // The length takes bytes 26 and 27 and includes the FCS: 60 data bytes with an FCS give 64.
    put_u16(out, static_cast<std::uint16_t>(frame.data.size() + (fcs ? 4 : 0)));
    put_bytes(out, frame.data);
    if (fcs)
        put_u32(out, *frame.fcs);
    return out;
}

} // namespace zar::devsim
