/*
 * Builds the framed packets a device sends in short, long or extended form. device_packet picks
 * the form with the same fits_short test that short_packet enforces, so its choice is not refused
 * there; the other two forms throw when the payload would overflow their u16 length field.
 */
#include "devsim/wire/device_packet.hpp"

#include "devsim/wire/checksum.hpp"
#include "devsim/wire/packet_sync.hpp"

#include <stdexcept>

namespace zar::devsim {
namespace {

constexpr std::uint8_t extended_pad = 0x41;

bool fits_short(std::uint16_t net_id, std::size_t size)
{
    if (net_id > 0x0F || size == 0 || size > short_payload_max)
        return false;
    // Length 10 on network 10 gives the header 10 << 4 | 10 = 0xAA, the same value as the sync
    // byte.
    return !(net_id == disk_data_network && size == disk_data_network);
}

void append(byte_vector& out, byte_view bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

} // namespace

byte_vector short_packet(std::uint16_t net_id, byte_view payload)
{
    if (!fits_short(net_id, payload.size()))
        throw std::invalid_argument("payload or network does not fit a short packet");
    byte_vector out{packet_sync_byte, static_cast<std::uint8_t>(payload.size() << 4 | net_id)};
    append(out, payload);
    out.push_back(checksum_of(payload));
    return out;
}

byte_vector long_packet(std::uint16_t net_id, byte_view payload)
{
    if (payload.size() > long_payload_max)
        throw std::invalid_argument("payload too long for a long packet");
    byte_vector out{packet_sync_byte, 0x00};
    // The field counts the whole packet, its six head bytes included: a 20-byte payload gives 26.
    put_u16(out, static_cast<std::uint16_t>(payload.size() + 6));
    put_u16(out, net_id);
    append(out, payload);
    return out;
}

byte_vector extended_packet(byte_view payload)
{
    if (payload.size() > extended_payload_max)
        throw std::invalid_argument("payload too long for an extended packet");
    byte_vector out{packet_sync_byte, 0xAA, 0xAA, 0x55, 0x55};
    put_u16(out, static_cast<std::uint16_t>(payload.size()));
    append(out, payload);
    // The head is 7 bytes, so an even payload makes an odd total: 7 + 4 = 11, and the pad brings
    // it to 12.
    if (payload.size() % 2 == 0)
        out.push_back(extended_pad);
    return out;
}

byte_vector device_packet(std::uint16_t net_id, byte_view payload)
{
    if (fits_short(net_id, payload.size()))
        return short_packet(net_id, payload);
    return net_id == disk_data_network ? extended_packet(payload) : long_packet(net_id, payload);
}

} // namespace zar::devsim
