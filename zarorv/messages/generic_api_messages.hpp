#pragma once

#include "zarorv/messages/message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace zarorv {

// The state of a generic API function the host started (extended reply 0x1D).
class GenericAPIStatusMessage : public Message {
public:
    GenericAPIStatusMessage() : Message(Type::GenericAPIStatus) {}

    // The whole extended payload, at least 10 bytes.
    static std::shared_ptr<GenericAPIStatusMessage> read(wire::Bytes payload);

    uint8_t functionType = 0;
    uint8_t status = 0; // non-zero: not done
    uint8_t detail = 0;
    bool finished = false;
};

// Data a generic API function returns (extended reply 0x2E).
class GenericAPIDataMessage : public Message {
public:
    GenericAPIDataMessage() : Message(Type::GenericAPIData) {}

    // The whole extended payload: header byte at 8, the u16 at 4 counts the data from byte 9, all
    // of which must be there.
    static std::shared_ptr<GenericAPIDataMessage> read(wire::Bytes payload);

    uint8_t headerByte = 0;
    std::vector<uint8_t> data;
};

} // namespace zarorv
