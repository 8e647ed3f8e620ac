#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstdint>
#include <optional>

namespace zar::devsim {

// The extended command that carries protobuf requests and replies.
inline constexpr std::uint16_t protobuf_command_id = 0x41;

// The answer to the client id request: extended header (u16 0x41, u16 length of the rest), the
// varint length of a ProtoHeader {proto_id 4, version 1, api_command 1, auth_method 1}, the header,
// the varint length of a ClientId message and the message, with `client_id` when the device gives one.
byte_vector client_id_reply(std::optional<std::uint32_t> client_id);

// Whether a protobuf request (the data of extended command 0x41) asks for the client id: its header
// opens with proto_id 4, as every host writes it.
bool asks_for_client_id(byte_view request);

// A protobuf varint: seven bits a byte, least significant first, the high bit on all but the last.
void put_varint(byte_vector& out, std::uint64_t value);

// A protobuf reply as the device sends it: extended header (u16 0x41, u16 length of the rest), then
// the header message and the body message, each after its varint length.
byte_vector protobuf_reply(byte_view header, byte_view body);

} // namespace zar::devsim
