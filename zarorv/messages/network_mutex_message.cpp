/*
 * Builds network lock requests and reads lock events, both carried as the same protobuf
 * NetworkMutex body. The two builders fill in a body and pass it to serializeRequest, which adds
 * the network mutex id and the command. Reading copies just the fields the device sent, so an
 * absent field stays an empty optional and can be told apart from a zero.
 */
#include "zarorv/messages/network_mutex_message.hpp"

#include "zarorv/messages/protobuf/request.hpp"

#include <limits>

namespace zarorv {
namespace {

namespace pb = commands::network::v1;

// Enums are converted below by plain casts, so their numbers must agree with the protobuf ones;
// each assertion checks one enumerator.
static_assert(static_cast<int>(NetworkMutexType::FullyExclusive) == pb::FullyExclusive);
static_assert(static_cast<int>(NetworkMutexEvent::Acquired) == pb::Acquired);

// Proto3 enums are open: a device may send ids this host has no name for, but not past 16 bits.
bool fitsNetID(int id)
{
    return id >= 0 && id <= std::numeric_limits<uint16_t>::max();
}

} // namespace

std::vector<uint8_t> NetworkMutexMessage::makeLockRequest(uint32_t clientId, NetworkMutexType type, uint32_t priority,
                                                          uint32_t ttl, const std::set<Network::NetID>& networks)
{
    pb::NetworkMutex body;
    for (const Network::NetID id : networks)
        body.add_network_ids(static_cast<pb::NetworkId>(id));
    body.set_client_id(clientId);
    body.set_priority(priority);
    body.set_ttl(ttl);
    body.set_type(static_cast<pb::MutexType>(type));
    return serializeRequest(common::v1::PROTO_API_CMD_PUT, body);
}

std::vector<uint8_t> NetworkMutexMessage::makeUnlockAllRequest(uint32_t clientId)
{
    // Carries no network ids: the global and release flags take their place.
    pb::NetworkMutex body;
    body.set_client_id(clientId);
    body.set_global(true);
    body.set_release(true);
    return serializeRequest(common::v1::PROTO_API_CMD_PUT, body);
}

std::vector<uint8_t> NetworkMutexMessage::serializeRequest(common::v1::ApiCommand command, const pb::NetworkMutex& body)
{
    return protobuf::makeRequest(common::v1::PROTO_ID_NETWORK_MUTEX, command, body);
}

std::shared_ptr<NetworkMutexMessage> NetworkMutexMessage::read(wire::Bytes body)
{
    pb::NetworkMutex mutex;
    // Protobuf accepts zero bytes as a valid body, which gives a message with no field set.
    if (!mutex.ParseFromArray(body.data(), static_cast<int>(body.size())))
        return nullptr;
    auto message = std::make_shared<NetworkMutexMessage>();
    if (mutex.has_client_id())
        message->clientId = mutex.client_id();
    if (mutex.has_type())
        message->type = static_cast<NetworkMutexType>(mutex.type());
    if (mutex.has_priority())
        message->priority = mutex.priority();
    if (mutex.has_ttl())
        message->ttl = mutex.ttl();
    for (const int id : mutex.network_ids()) {
        // An id outside 0 to 65535 is skipped and the others are kept; 65536, for example, would
        // be cut to 0 in 16 bits and pass for another network.
        if (fitsNetID(id))
            message->networks.insert(static_cast<Network::NetID>(id));
    }
    if (mutex.has_event())
        message->event = static_cast<NetworkMutexEvent>(mutex.event());
    return message;
}

} // namespace zarorv
