/*
 * Converts between raw Ethernet bytes and the frame struct, parsing what the host sends and
 * building what the device sends. Both directions use the same 24-byte header: addresses at 0 and
 * 6, ethertype at 12, marker at 14, payload size at 18, sequence at 20, flags at 22 and one
 * further byte. Only the ethertype tells the directions apart.
 */
#include "devsim/ethernet/ethernet_frame.hpp"

#include <algorithm>

namespace zar::devsim {
namespace {

constexpr std::uint8_t marker[] = {0xAA, 0xAA, 0x55, 0x55};
constexpr std::uint8_t first_flag = 0x01;
constexpr std::uint8_t last_flag = 0x02;

} // namespace

std::optional<ethernet_frame> parse_host_frame(byte_view bytes)
{
    if (bytes.size() < frame_header_size)
        return std::nullopt;
    const std::uint16_t ethertype = static_cast<std::uint16_t>(bytes[12] << 8 | bytes[13]);
    if (ethertype != host_ethertype || !std::equal(std::begin(marker), std::end(marker), bytes.begin() + 14))
        return std::nullopt;
    ethernet_frame frame;
    std::copy_n(bytes.begin(), 6, frame.destination.begin());
    std::copy_n(bytes.begin() + 6, 6, frame.source.begin());
    // The size field is capped by what arrived: 36 bytes follow the header in a 60-byte frame, so
    // a field of 10 gives 10 and one of 100 gives 36.
    const std::size_t size = std::min<std::size_t>(get_u16(bytes, 18), bytes.size() - frame_header_size);
    frame.sequence = get_u16(bytes, 20);
    frame.first = bytes[22] & first_flag;
    frame.last = bytes[22] & last_flag;
    frame.payload.assign(bytes.begin() + frame_header_size, bytes.begin() + frame_header_size + size);
    return frame;
}

byte_vector device_frame_bytes(const ethernet_frame& frame)
{
    byte_vector out(frame.destination.begin(), frame.destination.end());
    out.insert(out.end(), frame.source.begin(), frame.source.end());
    out.push_back(device_ethertype >> 8);
    out.push_back(device_ethertype & 0xFF);
    out.insert(out.end(), std::begin(marker), std::end(marker));
    put_u16(out, static_cast<std::uint16_t>(frame.payload.size()));
    put_u16(out, frame.sequence);
    out.push_back(static_cast<std::uint8_t>((frame.first ? first_flag : 0) | (frame.last ? last_flag : 0)));
    out.push_back(0);
    out.insert(out.end(), frame.payload.begin(), frame.payload.end());
    // The size field is already written, so a 4-byte payload makes 28 bytes, grows to 60 with
    // zeros and still declares 4.
    if (out.size() < ethernet_min_frame)
        out.resize(ethernet_min_frame);
    return out;
}

} // namespace zar::devsim
