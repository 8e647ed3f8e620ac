/*
 * Recognises a client id request by its first bytes and builds the protobuf answer.
 * client_id_reply encodes the message body, and protobuf_reply puts a varint length before the
 * header and the body and wraps both in the extended header.
 */
#include "devsim/sim/client_id_reply.hpp"

namespace zar::devsim {
namespace {

// Field 1 as a varint: tag (1 << 3 | 0).
constexpr std::uint8_t client_id_tag = 0x08;
// ProtoHeader fields 1 to 4, each a varint: GET_CLIENT_ID, version 1, GET, no authentication.
constexpr std::uint8_t client_id_header[] = {0x08, 0x04, 0x10, 0x01, 0x18, 0x01, 0x20, 0x01};

} // namespace

// A header length below 0x80 fills a single varint byte, so field 1 starts at index 1.
bool asks_for_client_id(byte_view request)
{
    // Header length, then field 1 of the header.
    return request.size() >= 3 && request[0] < 0x80 && request[0] >= 2 && request[1] == client_id_header[0] &&
           request[2] == client_id_header[1];
}

void put_varint(byte_vector& out, std::uint64_t value)
{
    while (value >= 0x80) {
        // The cast keeps the low eight bits: 300 goes out as 0xAC, then 0x02.
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

byte_vector client_id_reply(std::optional<std::uint32_t> client_id)
{
    byte_vector body;
    // Without an id the body stays empty and is sent as a zero length, so the frame is 1 + 8 + 1 =
    // 10 bytes.
    if (client_id) {
        body.push_back(client_id_tag);
        put_varint(body, *client_id);
    }
    return protobuf_reply(client_id_header, body);
}

byte_vector protobuf_reply(byte_view header, byte_view body)
{
    byte_vector frame;
    put_varint(frame, header.size());
    put_bytes(frame, header);
    put_varint(frame, body.size());
    put_bytes(frame, body);

    byte_vector out;
    put_u16(out, protobuf_command_id);
    put_u16(out, static_cast<std::uint16_t>(frame.size()));
    put_bytes(out, frame);
    return out;
}

} // namespace zar::devsim
