#pragma once

#include "zarorv/link/message_filter.hpp"

#include <cstdint>

namespace zarorv {

// The device's answer to one MAIN51 command, or to any with command 0xFF.
class Main51MessageFilter : public MessageFilter {
public:
    static constexpr uint8_t anyCommand = 0xFF;

    explicit Main51MessageFilter(uint8_t command = anyCommand);

    bool match(const std::shared_ptr<Message>& message) const override;

    uint8_t command;
};

} // namespace zarorv
