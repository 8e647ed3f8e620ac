#pragma once

#include "zarorv/messages/message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <memory>

namespace zarorv::protobuf {

// The reply to extended command 0x41, given from its 4-byte extended header on: a ClientIdMessage or
// a NetworkMutexMessage, or nothing when the frame is short or inconsistent, a message does not
// parse or the header names neither.
std::shared_ptr<Message> readReply(wire::Bytes payload);

} // namespace zarorv::protobuf
