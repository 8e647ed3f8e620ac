#include "zarorv/messages/serial_number_message.hpp"

#include <algorithm>

#include "zarorv/util/serial_number.hpp"

namespace zarorv {
namespace {

constexpr size_t serialOffset = 1;
constexpr size_t macOffset = 9;
constexpr size_t pcbSerialOffset = 15;
constexpr size_t pcbSerialSize = 16;

} // namespace

std::shared_ptr<SerialNumberMessage> SerialNumberMessage::read(wire::Bytes payload) {
    const auto serial = wire::u32At(payload, serialOffset);
    if (!serial)
        return nullptr;
    auto message = std::make_shared<SerialNumberMessage>();
    message->serial = serialNumberToText(*serial);
    if (wire::holds(payload, macOffset, message->macAddress.size())) {
        message->hasMacAddress = true;
        std::copy_n(payload.begin() + macOffset, message->macAddress.size(), message->macAddress.begin());
    }
    if (wire::holds(payload, pcbSerialOffset, pcbSerialSize)) {
        message->hasPcbSerial = true;
        const auto text = payload.subspan(pcbSerialOffset, pcbSerialSize);
        message->pcbSerial.assign(text.begin(), std::find(text.begin(), text.end(), 0));
    }
    return message;
}

} // namespace zarorv
