/*
 * Decodes the fixed 66-byte script status into a message, field by field at constant offsets.
 */
#include "zarorv/messages/script_status_message.hpp"

namespace zarorv {
namespace {

constexpr size_t payloadSize = 66;
constexpr uint32_t runningBit = 1u << 2;
constexpr uint32_t flag15Bit = 1u << 15;

} // namespace

std::shared_ptr<ScriptStatusMessage> ScriptStatusMessage::read(wire::Bytes payload)
{
    // This one test covers every offset read below, so no field has a check of its own; a longer
    // payload is refused as well.
    if (payload.size() != payloadSize)
        return nullptr;
    auto message = std::make_shared<ScriptStatusMessage>();
    const uint32_t status = wire::loadU32(&payload[0]);
    message->running = status & runningBit;
    message->flag15 = status & flag15Bit;
    // The order of this table ties each field to its offset: value1 is read at byte 4 and value7
    // at byte 28, which ends where value64 begins.
    uint32_t* values[] = {&message->value1, &message->value2, &message->value3, &message->value4,
                          &message->value5, &message->value6, &message->value7};
    for (size_t i = 0; i < std::size(values); ++i)
        *values[i] = wire::loadU32(&payload[4 + 4 * i]);
    // The high half comes first.
    message->value64 = (uint64_t{wire::loadU32(&payload[32])} << 32) | wire::loadU32(&payload[36]);
    // Bytes 40 to 43 are skipped, as are 50 to 57, 60, 61 and the last two.
    message->value16a = wire::loadU16(&payload[44]);
    message->version = wire::loadU16(&payload[46]);
    message->value16b = wire::loadU16(&payload[48]);
    message->value8 = payload[58];
    message->errorCount = payload[59];
    message->maxSizeKb = wire::loadU16(&payload[62]);
    return message;
}

} // namespace zarorv
