#pragma once

#include "zarorv/messages/message.hpp"

#include <array>
#include <cstdint>

namespace zarorv {

enum class LINFrameKind : uint8_t {
    Unset = 0,
    HeaderAndData = 1,
    HeaderOnly = 2,
    MarkOnly = 3,
    NoFlags = 4,
    DataOnly = 5,
    Error = 6,
};

// A LIN frame.
class LINMessage : public Frame {
public:
    uint8_t id = 0;          // 6-bit frame identifier
    uint8_t protectedId = 0; // id with its two parity bits
    uint8_t checksum = 0;
    LINFrameKind frameKind = LINFrameKind::Unset;
    bool enhancedChecksum = false; // the checksum covers protectedId as well as the data
    std::array<bool, 11> errorFlags{};
    std::array<bool, 8> statusBits{};
};

} // namespace zarorv
