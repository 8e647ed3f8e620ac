#pragma once

#include "zarorv/messages/message.hpp"

#include <array>
#include <cstdint>

namespace zarorv {

// A classic CAN or CAN FD frame.
class CANMessage : public Frame {
public:
    uint32_t arbitrationId = 0; // 11 or 29 bits
    uint8_t wireDlc = 0;        // as on the wire; 0 on transmit derives it from the data length
    bool remote = false;
    bool extendedId = false;
    bool canFd = false;
    bool bitRateSwitch = false;
    bool errorStateIndicator = false;
    std::array<bool, 3> errorBits{}; // the device's per-frame error indications
};

// The device's report of a CAN controller error state; carries no data.
class CANErrorMessage : public RawMessage {
public:
    CANErrorMessage() : RawMessage(Type::CANError) {}

    uint8_t errorValueA = 0;
    uint8_t errorValueB = 0;
    std::array<bool, 3> errorStates{};
    uint8_t errorValueC = 0;
    uint8_t errorValueD = 0;
};

} // namespace zarorv
