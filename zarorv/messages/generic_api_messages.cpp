/*
 * Decodes two replies from fixed offsets in the extended payload, returning null when it is too
 * short and copying the data so that the message does not depend on the caller's buffer.
 */
#include "zarorv/messages/generic_api_messages.hpp"

namespace zarorv {
namespace {

constexpr size_t genericDataOffset = 9;

} // namespace

std::shared_ptr<GenericAPIStatusMessage> GenericAPIStatusMessage::read(wire::Bytes payload)
{
    if (payload.size() < 10)
        return nullptr;
    auto message = std::make_shared<GenericAPIStatusMessage>();
    message->functionType = payload[6];
    message->status = payload[7];
    message->detail = payload[8];
    message->finished = payload[9] != 0;
    return message;
}

std::shared_ptr<GenericAPIDataMessage> GenericAPIDataMessage::read(wire::Bytes payload)
{
    if (payload.size() < genericDataOffset)
        return nullptr;
    const size_t length = wire::loadU16(&payload[4]);
    // A length of 3 needs 9 + 3 = 12 bytes; bytes after the counted data are ignored.
    if (!wire::holds(payload, genericDataOffset, length))
        return nullptr;
    auto message = std::make_shared<GenericAPIDataMessage>();
    message->headerByte = payload[8];
    const auto data = payload.subspan(genericDataOffset, length);
    message->data.assign(data.begin(), data.end());
    return message;
}

} // namespace zarorv
