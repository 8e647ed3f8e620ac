#pragma once

#include "zarorv/messages/message.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// The device's answer to an extended command.
class ExtendedResponseMessage : public Message {
public:
    // Status codes of `response`.
    static constexpr int32_t ok = 0;
    static constexpr int32_t pending = -4;

    ExtendedResponseMessage(uint16_t command, int32_t response, std::vector<uint8_t> data)
        : Message(Type::ExtendedResponse), command(command), response(response), data(std::move(data))
    {}

    uint16_t command; // the extended command id answered
    int32_t response; // status code; 0 when the reply carries data
    std::vector<uint8_t> data;
};

} // namespace zarorv
