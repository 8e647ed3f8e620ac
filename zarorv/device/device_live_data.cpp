/*
 * Clears the device's live data with one request and one checked reply. Support is tested before
 * the link, then the message is encoded, sent and awaited for 500 ms, and each failure after the
 * open check reports a different event.
 */
#include "zarorv/device/device.hpp"
#include "zarorv/device/service_checks.hpp"
#include "zarorv/messages/live_data_replies.hpp"

namespace zarorv {

using namespace std::chrono_literals;

bool Device::clearAllLiveData()
{
    if (!supportsLiveData()) {
        services::reportError(*this, APIEvent::Type::LiveDataNotSupported);
        return false;
    }
    if (!services::checkOpen(*this))
        return false;
    auto request = std::make_shared<LiveDataMessage>();
    request->network = Network(Network::NetID::EXTENDED_COMMAND, true);
    request->command = LiveDataCommand::ClearAll;
    std::vector<uint8_t> bytes;
    if (!com->encoder->encode(*com->packetizer, bytes, request)) {
        services::reportError(*this, APIEvent::Type::LiveDataEncoderError);
        return false;
    }
    const auto reply = com->waitForMessageSync([&] { return com->writeBytes(bytes); },
                                               std::make_shared<MessageFilter>(Message::Type::LiveData), 500ms);
    if (!reply) {
        services::reportError(*this, APIEvent::Type::LiveDataNoDeviceResponse);
        return false;
    }
    const auto status = std::dynamic_pointer_cast<LiveDataStatusMessage>(reply);
    // The filter lets any live data message through, so the reply must also be a status and name
    // ClearAll; a status for another command counts as malformed.
    if (!status || status->requestedCommand != LiveDataCommand::ClearAll) {
        services::reportError(*this, APIEvent::Type::MessageFormattingError);
        return false;
    }
    // Zero is the one status taken as success.
    if (status->status != 0) {
        services::reportError(*this, APIEvent::Type::LiveDataCommandFailed);
        return false;
    }
    return true;
}

} // namespace zarorv
