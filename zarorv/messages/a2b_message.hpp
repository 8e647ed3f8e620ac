#pragma once

#include <array>
#include <cstdint>

#include "zarorv/messages/message.hpp"

namespace zarorv {

// An A2B audio bus frame; its bytes are in data.
class A2BMessage : public Frame {
public:
    uint16_t headerWord = 0;
    uint8_t headerByte = 0;
    std::array<bool, 5> statusBits{};
};

} // namespace zarorv
