#pragma once

#include "zarorv/messages/message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace zarorv {

// The status the device sends on RESET_STATUS, also in answer to the heartbeat's 0xBC.
class ResetStatusMessage : public Message {
public:
    ResetStatusMessage() : Message(Type::ResetStatus) {}

    static constexpr size_t minimumSize = 22;

    // At least `minimumSize` bytes.
    static std::shared_ptr<ResetStatusMessage> read(wire::Bytes payload);

    uint32_t scaledValue1 = 0; // raw value × 25
    uint32_t scaledValue2 = 0;
    // Bits 0-7 and 9-13 of the status word; bit 8 is not kept.
    std::array<bool, 13> flags{};
    // Sent by newer firmware only.
    std::optional<uint16_t> statusValue1;
    std::optional<uint16_t> statusValue2;
};

} // namespace zarorv
