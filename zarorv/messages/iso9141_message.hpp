#pragma once

#include "zarorv/messages/message.hpp"

#include <array>
#include <cstdint>

namespace zarorv {

// A K-line frame; one frame may span several packets.
class ISO9141Message : public Frame {
public:
    std::array<uint8_t, 3> header{}; // carried before the data of the first packet
    bool controlFlagA = false;
    bool controlFlagB = false; // transmit only
    std::array<bool, 4> statusBits{};
};

} // namespace zarorv
