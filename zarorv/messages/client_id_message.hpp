#pragma once

#include "zarorv/messages/message.hpp"

#include <cstdint>
#include <optional>

namespace zarorv {

// The device's answer to the client id request: the id it gives this host, when it gives one.
class ClientIdMessage : public Message {
public:
    ClientIdMessage() : Message(Type::ClientId) {}

    std::optional<uint32_t> clientId;
};

} // namespace zarorv
