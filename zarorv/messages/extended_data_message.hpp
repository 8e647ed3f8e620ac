#pragma once

#include "zarorv/messages/message.hpp"

#include <array>
#include <cstdint>

namespace zarorv {

// A data record on EXTENDED_DATA: the 16 header bytes as received and the data that follows them.
class ExtendedDataMessage : public Frame {
public:
    std::array<uint8_t, 16> header{}; // u32 kind (13), two u32 passed on unread, u32 data length
};

} // namespace zarorv
