/*
 * Asks the device for one piece of information at a time and blocks until an answer or the
 * time-out. Each request hands waitForMessageSync a callback that sends the command and a filter
 * for the reply, then narrows the generic message with dynamic_pointer_cast, so silence and a
 * reply of another class both end as a failed read. The settings and client id reads also report
 * some failures; the others just return an empty result.
 */
#include "zarorv/link/commands.hpp"
#include "zarorv/link/communication.hpp"
#include "zarorv/link/main51_message_filter.hpp"
#include "zarorv/messages/client_id_message.hpp"
#include "zarorv/messages/read_settings_message.hpp"

namespace zarorv {
namespace {

using namespace std::chrono_literals;
using Type = APIEvent::Type;
using Severity = APIEvent::Severity;

constexpr auto clientIdTimeout = 250ms;
// This response code does not fail a settings read: getSettingsSync reports it as Info and still
// fills the caller's buffer.
constexpr uint8_t settingsDefaultsApplied = 7;

// The arguments of a settings read: the whole block, from its start.
const std::vector<uint8_t>& settingsReadArguments()
{
    static const std::vector<uint8_t> arguments{0x00, 0x00, 0x00, 0x01, 0x00, 0x01};
    return arguments;
}

// The length of a ProtoHeader {proto_id GET_CLIENT_ID, version 1, api_command GET, auth_method
// NONE}, then the header; the ClientId body it asks with is empty and so left out.
const std::vector<uint8_t>& clientIdRequest()
{
    static const std::vector<uint8_t> request{0x08, 0x08, 0x04, 0x10, 0x01, 0x18, 0x01, 0x20, 0x01};
    return request;
}

// Reply filters are made once and shared by every request.
template <class Filter, auto key>
std::shared_ptr<MessageFilter> sharedFilter()
{
    // Each pair of filter class and key is its own instantiation with its own static, built on
    // first use; the language makes that first use thread-safe.
    static const auto filter = std::make_shared<Filter>(key);
    return filter;
}

} // namespace

std::shared_ptr<SerialNumberMessage> Communication::getSerialNumberSync(std::chrono::milliseconds timeout)
{
    constexpr auto command = static_cast<uint8_t>(Command::RequestSerialNumber);
    const auto reply =
        waitForMessageSync([&] { return sendCommand(command); }, sharedFilter<Main51MessageFilter, command>(), timeout);
    return std::dynamic_pointer_cast<SerialNumberMessage>(reply);
}

std::optional<std::vector<std::optional<DeviceAppVersion>>>
Communication::getVersionsSync(std::chrono::milliseconds timeout)
{
    const auto filter = sharedFilter<MessageFilter, Message::Type::DeviceVersion>();
    const auto ask = [&](Command command) {
        return std::dynamic_pointer_cast<VersionMessage>(
            waitForMessageSync([&] { return sendCommand(static_cast<uint8_t>(command)); }, filter, timeout));
    };
    const auto main = ask(Command::GetMainVersion);
    // The main reply must be flagged as the main chip and carry exactly one version; with 0 or 2
    // entries the read fails and the second command is not sent.
    if (!main || !main->mainChip || main->versions.size() != 1)
        return std::nullopt;
    std::vector<std::optional<DeviceAppVersion>> versions = main->versions;
    const auto further = ask(Command::GetSecondaryVersions);
    // Both replies pass the same filter, so the flag keeps a repeated main reply from being
    // appended. This part is optional: one main version and three further ones give four entries,
    // main first; without a usable second reply the main version is returned alone.
    if (further && !further->mainChip)
        versions.insert(versions.end(), further->versions.begin(), further->versions.end());
    return versions;
}

bool Communication::getSettingsSync(std::vector<uint8_t>& data, std::chrono::milliseconds timeout)
{
    const auto reply = waitForMessageSync(
        [&] { return sendCommand(static_cast<uint8_t>(Command::ReadSettings), settingsReadArguments()); },
        sharedFilter<MessageFilter, Network::NetID::READ_SETTINGS>(), timeout);
    if (!reply)
        return false;
    const auto settings = std::dynamic_pointer_cast<ReadSettingsMessage>(reply);
    if (!settings) {
        report(Type::UnknownError, Severity::Error);
        return false;
    }
    // Codes 0 and 7 go on to the copy; any other, such as 3, is reported and leaves data as the
    // caller passed it.
    if (settings->response == settingsDefaultsApplied) {
        report(Type::SettingsDefaultsUsed, Severity::Info);
    } else if (settings->response != 0) {
        report(Type::SettingsReadError, Severity::Error);
        return false;
    }
    // Copied: other callbacks may hold the same message.
    data = settings->data;
    return true;
}

std::optional<std::vector<ComponentVersion>> Communication::getComponentVersionsSync(std::chrono::milliseconds timeout)
{
    const auto reply = std::dynamic_pointer_cast<ComponentVersionsMessage>(waitForMessageSync(
        [&] { return sendExtendedCommand(static_cast<uint16_t>(ExtendedCommand::GetComponentVersions)); },
        sharedFilter<MessageFilter, Message::Type::ComponentVersions>(), timeout));
    if (!reply)
        return std::nullopt;
    // An empty list means the device answered without components, while nullopt means no usable
    // answer came.
    return reply->versions;
}

std::shared_ptr<LogicalDiskInfoMessage> Communication::getLogicalDiskInfoSync(std::chrono::milliseconds timeout)
{
    const auto reply =
        waitForMessageSync([&] { return sendCommand(static_cast<uint8_t>(Command::GetLogicalDiskInfo)); },
                           sharedFilter<MessageFilter, Message::Type::LogicalDiskInfo>(), timeout);
    return std::dynamic_pointer_cast<LogicalDiskInfoMessage>(reply);
}

std::optional<uint32_t> Communication::getClientIDSync()
{
    const auto reply = waitForMessageSync(
        [&] { return sendExtendedCommand(static_cast<uint16_t>(ExtendedCommand::Protobuf), clientIdRequest()); },
        std::make_shared<MessageFilter>(Message::Type::ClientId), clientIdTimeout);
    // Silence is reported here, unlike in getSettingsSync, which returns false without an event of
    // its own when no reply comes.
    if (!reply) {
        report(Type::NoResponseFound, Severity::Error);
        return std::nullopt;
    }
    const auto clientId = std::dynamic_pointer_cast<ClientIdMessage>(reply);
    if (!clientId) {
        report(Type::UnexpectedResponse, Severity::Error);
        return std::nullopt;
    }
    return clientId->clientId;
}

} // namespace zarorv
