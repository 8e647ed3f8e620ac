/*
 * Decodes the serial number reply, where only the serial is required and each later field is taken
 * if the payload reaches its end.
 */
#include "zarorv/messages/serial_number_message.hpp"

#include "zarorv/util/serial_number.hpp"

#include <algorithm>

namespace zarorv {
namespace {

constexpr size_t serialOffset = 1;
constexpr size_t macOffset = 9;
constexpr size_t pcbSerialOffset = 15;
constexpr size_t pcbSerialSize = 16;

} // namespace

std::shared_ptr<SerialNumberMessage> SerialNumberMessage::read(wire::Bytes payload)
{
    if (!wire::holds(payload, serialOffset, 4))
        return nullptr;
    auto message = std::make_shared<SerialNumberMessage>();
    message->serial = serialNumberToText(wire::loadU32(&payload[serialOffset]));
    // The address ends at byte 15 and the board serial at byte 31, so a 20-byte payload gives the
    // first without the second.
    if (wire::holds(payload, macOffset, message->macAddress.size())) {
        message->hasMacAddress = true;
        std::copy_n(payload.begin() + macOffset, message->macAddress.size(), message->macAddress.begin());
    }
    if (wire::holds(payload, pcbSerialOffset, pcbSerialSize)) {
        message->hasPcbSerial = true;
        const auto text = payload.subspan(pcbSerialOffset, pcbSerialSize);
        // Without a zero byte, find returns the end and all 16 characters are kept.
        message->pcbSerial.assign(text.begin(), std::find(text.begin(), text.end(), 0));
    }
    return message;
}

} // namespace zarorv
