/*
 * Locks networks for this client and releases all its locks, both through protobuf requests
 * answered by a status number. Each call needs mutex support and a client id, checked before
 * anything is sent. lockNetworks returns the id of the event callback, which the caller removes
 * once done with it; unlockAllNetworks leaves callbacks registered.
 */
#include "zarorv/device/device.hpp"
#include "zarorv/link/commands.hpp"
#include "zarorv/link/extended_response_filter.hpp"
#include "zarorv/messages/extended_response_message.hpp"
#include "zarorv/messages/network_mutex_message.hpp"

namespace zarorv {
namespace {

using namespace std::chrono_literals;
using Type = APIEvent::Type;
using Severity = APIEvent::Severity;

constexpr auto lockTimeout = 250ms;
constexpr auto unlockTimeout = 1000ms;
// Accepted like 0: the request waits its turn, and the callback stays to receive the later events.
constexpr int32_t lockQueued = -4;

// Sends a network mutex request and waits for the device's status; empty, with the event
// reported, when none came.
std::optional<int32_t> exchange(Communication& com, const ReportFunction& report, const std::vector<uint8_t>& request,
                                std::chrono::milliseconds timeout)
{
    constexpr auto protobuf = static_cast<uint16_t>(ExtendedCommand::Protobuf);
    const auto reply = com.waitForMessageSync([&] { return com.sendExtendedCommand(protobuf, request); },
                                              std::make_shared<ExtendedResponseFilter>(protobuf), timeout);
    if (!reply) {
        report(Type::NoResponseFound, Severity::Error);
        return std::nullopt;
    }
    const auto status = std::dynamic_pointer_cast<ExtendedResponseMessage>(reply);
    if (!status) {
        report(Type::UnexpectedResponse, Severity::Error);
        return std::nullopt;
    }
    // Passed on as it came; a status that means refusal reports no event here.
    return status->response;
}

} // namespace

std::optional<int> Device::lockNetworks(const std::set<Network::NetID>& networks, uint32_t priority, uint32_t ttl,
                                        NetworkMutexType type, std::function<void(std::shared_ptr<Message>)>&& onEvent)
{
    if (!supportsNetworkMutex) {
        report(Type::NotSupported, Severity::Error);
        return std::nullopt;
    }
    if (!clientId) {
        report(Type::RequiredParameterNull, Severity::Error);
        return std::nullopt;
    }
    const auto request = NetworkMutexMessage::makeLockRequest(*clientId, type, priority, ttl, networks);
    std::optional<int> callbackId;
    // Registered before the request goes out, so an event that follows the grant at once still
    // finds its callback.
    if (onEvent) {
        callbackId = com->addMessageCallback(std::make_shared<MessageCallback>(
            std::move(onEvent), std::make_shared<MessageFilter>(Message::Type::NetworkMutex)));
    }
    const auto status = exchange(*com, report, request, lockTimeout);
    // No answer, or a status other than 0 and -4, goes on to the removal below.
    if (status && (*status == 0 || *status == lockQueued))
        return callbackId;
    // A lock not granted sends its events nowhere.
    if (callbackId)
        com->removeMessageCallback(*callbackId);
    return std::nullopt;
}

bool Device::unlockAllNetworks()
{
    if (!supportsNetworkMutex) {
        report(Type::NotSupported, Severity::Error);
        return false;
    }
    if (!clientId) {
        report(Type::RequiredParameterNull, Severity::Error);
        return false;
    }
    const auto status = exchange(*com, report, NetworkMutexMessage::makeUnlockAllRequest(*clientId), unlockTimeout);
    // An empty status compares unequal to 0, so a missing answer gives false as well.
    return status == 0;
}

} // namespace zarorv
