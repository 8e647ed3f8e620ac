#pragma once

#include "zarorv/messages/message.hpp"

namespace zarorv {

// The device's answer on READ_SETTINGS: a response code and, for response 0, the settings reply.
class ReadSettingsMessage : public RawMessage {
public:
    ReadSettingsMessage() : RawMessage(Type::ReadSettings) {}

    uint8_t response = 0;
};

} // namespace zarorv
