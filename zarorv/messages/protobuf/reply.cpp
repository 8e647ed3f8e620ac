/*
 * Unwraps a protobuf reply in layers: the payload's own header gives the frame, and the frame
 * holds a length-prefixed ProtoHeader followed by a length-prefixed body. The header is parsed
 * first because its proto_id decides how the body is read. A step that fails here ends the reading
 * with a null pointer.
 */
#include "zarorv/messages/protobuf/reply.hpp"

#include "commands/generic/v1/client_id.pb.h"
#include "common/v1/proto_header.pb.h"
#include "zarorv/messages/client_id_message.hpp"
#include "zarorv/messages/network_mutex_message.hpp"
#include "zarorv/messages/protobuf/varint.hpp"

namespace zarorv::protobuf {
namespace {

constexpr size_t lengthOffset = 2;
constexpr size_t frameOffset = 4;

template <class Proto>
bool parse(Proto& message, wire::Bytes bytes)
{
    return message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
}

// The frame after the extended header, as long as the header's length field says.
std::optional<wire::Bytes> frameOf(wire::Bytes payload)
{
    if (payload.size() < frameOffset)
        return std::nullopt;
    // The length counts only the bytes behind the 4-byte header: a length of 10 needs a payload of
    // at least 14, and bytes past the frame are ignored.
    const size_t length = wire::loadU16(payload.data() + lengthOffset);
    if (!wire::holds(payload, frameOffset, length))
        return std::nullopt;
    return payload.subspan(frameOffset, length);
}

std::shared_ptr<Message> readClientId(wire::Bytes body)
{
    commands::generic::v1::ClientId reply;
    if (!parse(reply, body))
        return nullptr;
    auto message = std::make_shared<ClientIdMessage>();
    // A reply without the field still gives a message, with clientId left as constructed.
    if (reply.has_client_id())
        message->clientId = reply.client_id();
    return message;
}

} // namespace

std::shared_ptr<Message> readReply(wire::Bytes payload)
{
    const auto frame = frameOf(payload);
    if (!frame)
        return nullptr;
    size_t offset = 0;
    const auto headerBytes = readLengthPrefixed(*frame, offset);
    common::v1::ProtoHeader header;
    if (!headerBytes || !parse(header, *headerBytes))
        return nullptr;
    // The first read moved offset past the header, so this one starts at the body's prefix.
    const auto body = readLengthPrefixed(*frame, offset);
    if (!body)
        return nullptr;
    switch (header.proto_id()) {
    case common::v1::PROTO_ID_NETWORK_MUTEX:
        return NetworkMutexMessage::read(*body);
    case common::v1::PROTO_ID_GET_CLIENT_ID:
        return readClientId(*body);
    default:
        return nullptr;
    }
}

} // namespace zarorv::protobuf
