#pragma once

#include "zarorv/messages/message.hpp"

#include <array>
#include <cstdint>

namespace zarorv {

// An A2B audio bus frame; its bytes are in data.
class A2BMessage : public Frame {
public:
    uint16_t headerWord = 0;
    uint8_t headerByte = 0;
    std::array<bool, 5> statusBits{};
};

} // namespace zarorv
