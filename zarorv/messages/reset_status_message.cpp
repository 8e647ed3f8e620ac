/*
 * Decodes a status payload at fixed offsets, refusing one below the minimum size and adding two
 * trailing values when they are present.
 */
#include "zarorv/messages/reset_status_message.hpp"

namespace zarorv {
namespace {

constexpr uint32_t scale = 25;
constexpr size_t statusValuesOffset = 22;

} // namespace

std::shared_ptr<ResetStatusMessage> ResetStatusMessage::read(wire::Bytes payload)
{
    if (payload.size() < ResetStatusMessage::minimumSize)
        return nullptr;
    auto message = std::make_shared<ResetStatusMessage>();
    message->scaledValue1 = wire::loadU16(&payload[0]) * scale;
    message->scaledValue2 = wire::loadU16(&payload[2]) * scale;
    const uint32_t bits = wire::loadU32(&payload[4]);
    size_t flag = 0;
    for (unsigned bit = 0; bit <= 13; ++bit) {
        // Skipping bit 8 closes the gap: bit 7 lands in flags[7], bit 9 in flags[8] and bit 13 in
        // flags[12].
        if (bit != 8)
            message->flags[flag++] = (bits >> bit) & 1;
    }
    // The two values come together: with fewer than 26 bytes both stay unset.
    if (wire::holds(payload, statusValuesOffset, 4)) {
        message->statusValue1 = wire::loadU16(&payload[statusValuesOffset]);
        message->statusValue2 = wire::loadU16(&payload[statusValuesOffset + 2]);
    }
    return message;
}

} // namespace zarorv
