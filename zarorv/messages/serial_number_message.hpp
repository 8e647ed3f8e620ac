#pragma once

#include "zarorv/messages/main51_message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace zarorv {

// The device's answer to 0xA1: its serial number and, from newer firmware, its MAC address and the
// serial of its circuit board.
class SerialNumberMessage : public Main51Message {
public:
    SerialNumberMessage() { command = 0xA1; }

    // The whole MAIN51 payload, command byte included; nothing when the serial is cut off.
    static std::shared_ptr<SerialNumberMessage> read(wire::Bytes payload);

    std::string serial;
    bool hasMacAddress = false;
    std::array<uint8_t, 6> macAddress{};
    bool hasPcbSerial = false;
    std::string pcbSerial; // up to the first zero byte of its 16
};

} // namespace zarorv
