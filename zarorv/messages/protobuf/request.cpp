/*
 * Builds a request frame from two length-prefixed parts, a ProtoHeader and then the caller's body,
 * the same order in which readReply takes a reply frame apart.
 */
#include "zarorv/messages/protobuf/request.hpp"

#include "zarorv/messages/protobuf/varint.hpp"

namespace zarorv::protobuf {
namespace {

constexpr uint32_t headerVersion = 1;

void appendLengthPrefixed(std::vector<uint8_t>& out, const std::string& bytes)
{
    appendVarint(out, static_cast<uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

} // namespace

std::vector<uint8_t> makeRequest(common::v1::ProtoId protoId, common::v1::ApiCommand command,
                                 const google::protobuf::MessageLite& body)
{
    common::v1::ProtoHeader header;
    header.set_proto_id(protoId);
    header.set_version(headerVersion);
    header.set_api_command(command);
    header.set_auth_method(common::v1::PROTO_API_AUTH_NONE);

    std::vector<uint8_t> frame;
    appendLengthPrefixed(frame, header.SerializeAsString());
    const std::string serializedBody = body.SerializeAsString();
    // An empty body adds nothing, not even a zero length byte, so the frame then ends right after
    // the header.
    if (!serializedBody.empty())
        appendLengthPrefixed(frame, serializedBody);
    return frame;
}

} // namespace zarorv::protobuf
