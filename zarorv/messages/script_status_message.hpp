/*
 * Holds the decoded script status as plain fields, which read fills from one payload of fixed
 * size.
 */
#pragma once

#include "zarorv/messages/message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <cstdint>
#include <memory>

namespace zarorv {

// The state of the device's on-board script, the answer to 0xE0.
class ScriptStatusMessage : public Message {
public:
    ScriptStatusMessage() : Message(Type::ScriptStatus) {}

    // Exactly 66 bytes.
    static std::shared_ptr<ScriptStatusMessage> read(wire::Bytes payload);

    // Bit 2 of the status word at the start of the payload; flag15 is bit 15 of the same word.
    bool running = false;
    bool flag15 = false;
    // value1 to value7 are consecutive 32-bit words, from payload byte 4 up to byte 31.
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    uint32_t value3 = 0;
    uint32_t value4 = 0;
    uint32_t value5 = 0;
    uint32_t value6 = 0;
    uint32_t value7 = 0;
    uint64_t value64 = 0;
    uint16_t value16a = 0;
    uint16_t version = 0;
    uint16_t value16b = 0;
    uint8_t value8 = 0;
    uint8_t errorCount = 0;
    uint16_t maxSizeKb = 0;
};

} // namespace zarorv
