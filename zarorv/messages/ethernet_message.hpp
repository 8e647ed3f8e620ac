#pragma once

#include "zarorv/messages/message.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace zarorv {

// An Ethernet or automotive Ethernet frame.
class EthernetMessage : public Frame {
public:
    struct ExtendedStatus {
        bool flagA = false;
        bool flagB = false;
        bool flagC = false;
        bool flagD = false;
        uint8_t valueA = 0;
        uint8_t valueB = 0;
    };

    std::optional<uint32_t> fcs; // frame check sequence, when delivered or to be sent
    bool errorBit = false;
    bool noPadding = false; // on transmit, frames below 60 bytes are zero-padded unless set
    std::array<bool, 3> statusBits{};
    std::optional<ExtendedStatus> extendedStatus;
    std::optional<uint8_t> extraTag;
};

} // namespace zarorv
