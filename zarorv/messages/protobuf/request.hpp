#pragma once

#include "common/v1/proto_header.pb.h"

#include <cstdint>
#include <google/protobuf/message_lite.h>
#include <vector>

namespace zarorv::protobuf {

// The data of extended command 0x41: the length of a header {protoId, version 1, command, no
// authentication} and the header, then the body's length and the body, both left out when the body
// serializes to nothing.
std::vector<uint8_t> makeRequest(common::v1::ProtoId protoId, common::v1::ApiCommand command,
                                 const google::protobuf::MessageLite& body);

} // namespace zarorv::protobuf
