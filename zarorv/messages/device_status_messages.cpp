/*
 * Reads three small status replies from fixed offsets, each returning null when the payload is too
 * short.
 */
#include "zarorv/messages/device_status_messages.hpp"

#include "zarorv/util/wire_bytes.hpp"

namespace zarorv {

std::shared_ptr<GenericBinaryStatusMessage> GenericBinaryStatusMessage::read(wire::Bytes payload)
{
    if (payload.size() < 16)
        return nullptr;
    auto message = std::make_shared<GenericBinaryStatusMessage>();
    // The values start after the first four bytes, and the last one ends at byte 16.
    message->value64 = wire::loadU64(&payload[4]);
    message->value16a = wire::loadU16(&payload[12]);
    message->value16b = wire::loadU16(&payload[14]);
    return message;
}

std::shared_ptr<SPIPortKeyMessage> SPIPortKeyMessage::read(wire::Bytes payload)
{
    // All 24 bytes are required, although byte 6 is the one value taken.
    if (payload.size() < 24)
        return nullptr;
    auto message = std::make_shared<SPIPortKeyMessage>();
    message->status = payload[6];
    return message;
}

std::shared_ptr<TC10StatusMessage> TC10StatusMessage::read(wire::Bytes payload)
{
    // The size test must come first, as it covers the read of the announced length at bytes 2 and
    // 3.
    if (payload.size() < 6 || wire::loadU16(&payload[2]) < 2)
        return nullptr;
    auto message = std::make_shared<TC10StatusMessage>();
    message->status1 = payload[4];
    message->status2 = payload[5];
    return message;
}

} // namespace zarorv
