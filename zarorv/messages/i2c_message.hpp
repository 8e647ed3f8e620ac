#pragma once

#include "zarorv/messages/message.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace zarorv {

// An I2C transfer.
class I2CMessage : public Frame {
public:
    bool tenBitAddress = false;
    std::array<bool, 6> statusBits{};
    uint16_t tag = 0;
    uint16_t address = 0; // 7 or 10 bits
    uint8_t direction = 0;
    bool auxFlag = false;
    std::vector<uint8_t> controlBytes; // sent or received before the data
    std::vector<uint8_t> dataBytes;
};

} // namespace zarorv
