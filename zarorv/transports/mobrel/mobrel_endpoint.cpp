/*
 * Builds service endpoints that are confined to the loopback network, and holds the process-wide
 * one that discovery asks. That one starts as the default and is read and replaced under a lock.
 */
#include "zarorv/transports/mobrel.hpp"

#include <arpa/inet.h>
#include <mutex>
#include <utility>

namespace zarorv {
namespace {

constexpr uint16_t defaultPort = 26741;
// 127.0.0.0/8: the top byte of an address in host order.
constexpr uint32_t loopbackNet = 127;

std::mutex serviceEndpointLock;

// Made at first use; callers hold serviceEndpointLock for as long as they use the reference.
Mobrel::Endpoint& currentServiceEndpoint()
{
    static Mobrel::Endpoint endpoint = Mobrel::defaultEndpoint();
    return endpoint;
}

} // namespace

std::optional<Mobrel::Endpoint> Mobrel::Endpoint::onLoopback(std::string ipText, uint16_t port)
{
    Endpoint endpoint;
    endpoint.socketAddress.sin_family = AF_INET;
    endpoint.socketAddress.sin_port = htons(port);
    // Takes dotted IPv4 text only, so a name such as "localhost" is refused.
    if (::inet_pton(AF_INET, ipText.c_str(), &endpoint.socketAddress.sin_addr) != 1)
        return std::nullopt;
    if (ntohl(endpoint.socketAddress.sin_addr.s_addr) >> 24 != loopbackNet)
        return std::nullopt;
    endpoint.ipText = std::move(ipText);
    endpoint.port = port;
    return endpoint;
}

const Mobrel::Endpoint& Mobrel::defaultEndpoint()
{
    static const Endpoint endpoint = *Endpoint::onLoopback("127.0.0.1", defaultPort);
    return endpoint;
}

void Mobrel::setServiceEndpoint(const Endpoint& endpoint)
{
    std::lock_guard lock(serviceEndpointLock);
    currentServiceEndpoint() = endpoint;
}

// Returns a copy, which stays valid when another thread changes the endpoint.
Mobrel::Endpoint Mobrel::serviceEndpoint()
{
    std::lock_guard lock(serviceEndpointLock);
    return currentServiceEndpoint();
}

} // namespace zarorv
