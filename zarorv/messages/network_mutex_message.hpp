#pragma once

#include "commands/network/v1/mutex.pb.h"
#include "common/v1/proto_header.pb.h"
#include "zarorv/messages/message.hpp"
#include "zarorv/messages/network_mutex_types.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace zarorv {

// A network lock event from the device, and the builders of the lock requests sent to it.
class NetworkMutexMessage : public Message {
public:
    NetworkMutexMessage() : Message(Type::NetworkMutex) {}

    // The request frame for a lock of `networks`, which go out in ascending order.
    static std::vector<uint8_t> makeLockRequest(uint32_t clientId, NetworkMutexType type, uint32_t priority,
                                                uint32_t ttl, const std::set<Network::NetID>& networks);
    // The request frame releasing every lock of the client.
    static std::vector<uint8_t> makeUnlockAllRequest(uint32_t clientId);
    static std::vector<uint8_t> serializeRequest(common::v1::ApiCommand command,
                                                 const commands::network::v1::NetworkMutex& body);

    // The message from a serialized NetworkMutex body; empty when the body does not parse.
    static std::shared_ptr<NetworkMutexMessage> read(wire::Bytes body);

    std::optional<uint32_t> clientId;
    std::optional<NetworkMutexType> type;
    std::optional<uint32_t> priority;
    std::optional<uint32_t> ttl;
    std::set<Network::NetID> networks;
    std::optional<NetworkMutexEvent> event;
};

} // namespace zarorv
