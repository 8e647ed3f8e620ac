#pragma once

#include "zarorv/messages/message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace zarorv {

// Requests to a FlexRay controller (sent with command 0xF3) and its replies on FLEXRAY_CONTROL.
class FlexRayControlMessage : public Message {
public:
    FlexRayControlMessage() : Message(Type::FlexRayControl) {}

    // Request bodies: controller, u16 (argument bytes + 1), opcode, arguments.
    static std::vector<uint8_t> buildReadRegister(uint8_t controller, uint32_t address, uint8_t count);
    static std::vector<uint8_t> buildWriteRegister(uint8_t controller, uint32_t address, uint32_t value);
    // The data is cut or zero-filled to length + (length AND 3) bytes.
    static std::vector<uint8_t> buildWriteMessageBuffer(uint8_t controller, uint8_t bufferIndex,
                                                        const std::vector<uint8_t>& data, uint8_t length);

    // Only a register read (opcode 1) or a status reply (opcode 4 with at least 8 words) from
    // controller 0 or 1 decodes; anything else gives nothing.
    static std::shared_ptr<FlexRayControlMessage> read(wire::Bytes payload);

    bool decoded = false;
    uint8_t controller = 0xFF;
    uint8_t opcode = 0xFF;
    std::vector<uint32_t> words;
    // Opcode 4 only.
    uint8_t statusByte = 0xFF;
    uint16_t status16a = 0;
    uint16_t status16b = 0;
    uint32_t status32a = 0;
    uint32_t status32b = 0;
};

} // namespace zarorv
