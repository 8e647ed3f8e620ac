#pragma once

#include "zarorv/messages/message.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// An SPI transfer of 32-bit words.
class SPIMessage : public Frame {
public:
    uint8_t headerA = 0;
    uint16_t headerB = 0;
    uint8_t headerC = 0;
    uint16_t tag = 0; // receive only
    std::vector<uint32_t> words;
};

} // namespace zarorv
