#pragma once

#include "zarorv/messages/message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <cstdint>
#include <memory>

namespace zarorv {

// The device's answer to 0xBB: whether its logical disk is there.
class LogicalDiskInfoMessage : public Message {
public:
    LogicalDiskInfoMessage() : Message(Type::LogicalDiskInfo) {}

    // At least 14 bytes.
    static std::shared_ptr<LogicalDiskInfoMessage> read(wire::Bytes payload);

    bool connected = false;
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    uint32_t value3 = 0;
};

} // namespace zarorv
