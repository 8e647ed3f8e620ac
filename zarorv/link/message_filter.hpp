#pragma once

#include "zarorv/messages/message.hpp"
#include "zarorv/network/network.hpp"

#include <memory>

namespace zarorv {

// Which messages a message callback or a synchronous request wants to see.
class MessageFilter {
public:
    // Every bus message of a network that is not internal.
    MessageFilter() = default;
    // Messages of one type, the device's own ones included; Any takes every type.
    explicit MessageFilter(Message::Type type);
    // Messages on one network.
    explicit MessageFilter(Network::NetID netid);
    virtual ~MessageFilter() = default;

    virtual bool match(const std::shared_ptr<Message>& message) const;

    bool includeInternalInAny = false;
    Message::Type messageType = Message::Type::Any;
    Network::Type networkType = Network::Type::Any;
    Network::NetID netid = Network::NetID::ANY;

private:
    bool matchType(Message::Type type) const;
    bool matchNetwork(const Network& network) const;
};

} // namespace zarorv
