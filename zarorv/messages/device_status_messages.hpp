#pragma once

#include "zarorv/messages/message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <cstdint>
#include <memory>

// Small fixed-layout status replies to extended commands. Each reader takes the whole extended
// payload, header included.
namespace zarorv {

// Extended reply 0x30.
class GenericBinaryStatusMessage : public Message {
public:
    GenericBinaryStatusMessage() : Message(Type::GenericBinaryStatus) {}

    // At least 16 bytes.
    static std::shared_ptr<GenericBinaryStatusMessage> read(wire::Bytes payload);

    uint64_t value64 = 0;
    uint16_t value16a = 0;
    uint16_t value16b = 0;
};

// Extended reply 0x3C: whether the SPI port took its key.
class SPIPortKeyMessage : public Message {
public:
    SPIPortKeyMessage() : Message(Type::SPIPortKey) {}

    // At least 24 bytes.
    static std::shared_ptr<SPIPortKeyMessage> read(wire::Bytes payload);

    uint8_t status = 0;
};

// Extended reply 0x3F: the TC10 wake and sleep state.
class TC10StatusMessage : public Message {
public:
    TC10StatusMessage() : Message(Type::TC10Status) {}

    // At least 6 bytes, announcing at least 2.
    static std::shared_ptr<TC10StatusMessage> read(wire::Bytes payload);

    uint8_t status1 = 0;
    uint8_t status2 = 0;
};

} // namespace zarorv
